/*
 * A recursive-descent parser behind XmlElement::parse. Reader walks a string_view with one
 * position: document() skips an optional declaration and any comments around a single root, and
 * element() reads a start tag and its attributes, then content up to the matching end tag,
 * recursing for child elements. Character data is checked for '<' and for known entities but not
 * kept, so a parsed tree holds only names, attributes and children. Every refusal throws
 * runtime_error naming the byte offset.
 */
#include "tests/unit/artwork/XmlElement.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace pelk::test {

namespace {

class Reader {
  public:
    // Only a view is kept, so the text must outlive the Reader.
    explicit Reader(std::string_view text) : text_(text) {}

    XmlElement document() {
        skipSpace();
        // A declaration is accepted only at the very start (after whitespace) and is skipped
        // without reading its contents.
        if (starts("<?xml")) {
            const auto end = text_.find("?>", pos_);
            if (end == std::string_view::npos) fail("unterminated declaration");
            pos_ = end + 2;
        }
        skipMisc();
        XmlElement root = element();
        skipMisc();
        // Anything left besides whitespace and comments fails, such as a second root in
        // "<svg/><svg/>".
        if (pos_ != text_.size()) fail("content after the root element");
        return root;
    }

  private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("XML: " + why + " at offset " + std::to_string(pos_));
    }
    // substr clamps at the end of the text, so near the end a longer s simply fails to match
    // instead of throwing.
    bool starts(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
    void expect(std::string_view s) {
        if (!starts(s)) fail("expected '" + std::string(s) + "'");
        pos_ += s.size();
    }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }
    void skipMisc() {
        // Alternates between skipping whitespace and skipping comments until neither is present.
        for (skipSpace(); starts("<!--"); skipSpace()) comment();
    }
    void comment() {
        // The search starts after "<!--", so that the dashes of the opening cannot close it:
        // "<!-->" is unterminated.
        const auto end = text_.find("-->", pos_ + 4);
        if (end == std::string_view::npos) fail("unterminated comment");
        pos_ = end + 3;
    }
    // The first character must be a letter, '_' or ':'; digits, '-' and '.' may follow. So
    // "stroke-width" is read and "1a" fails.
    std::string name() {
        const auto begin = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            const bool ok =
                std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':' ||
                (pos_ > begin && (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.'));
            if (!ok) break;
            ++pos_;
        }
        if (pos_ == begin) fail("expected a name");
        return std::string(text_.substr(begin, pos_ - begin));
    }
    // Character data or an attribute value up to `stop`, checking entity references.
    std::string characters(char stop) {
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != stop) {
            const char c = text_[pos_];
            // This also applies inside quoted attribute values, which is why x="<" fails.
            if (c == '<') fail("'<' in character data");
            if (c == '&') {
                static const std::pair<std::string_view, char> entities[] = {
                    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
                bool known = false;
                for (const auto& [entity, value] : entities) {
                    if (starts(entity)) {
                        out += value;
                        pos_ += entity.size();
                        known = true;
                        break;
                    }
                }
                if (!known) fail("unknown entity");
                continue;
            }
            out += c;
            ++pos_;
        }
        return out;
    }
    XmlElement element() {
        expect("<");
        XmlElement e;
        e.name = name();
        for (;;) {
            // The position before skipping whitespace shows whether any space followed the
            // previous attribute; `a="1"b="2"` fails here.
            const auto before = pos_;
            skipSpace();
            if (starts("/>")) {
                pos_ += 2;
                return e;
            }
            if (starts(">")) {
                ++pos_;
                break;
            }
            if (pos_ == before) fail("expected space before an attribute");
            std::string key = name();
            skipSpace();
            expect("=");
            skipSpace();
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) fail("unquoted value");
            const char quote = text_[pos_++];
            std::string value = characters(quote);
            // The value must end with the same quote it opened with; if the end of the text was
            // reached instead, this expect fails.
            expect(std::string_view(&quote, 1));
            // emplace keeps the first value and reports false for a duplicate key, which makes
            // `a="1" a="2"` fail.
            if (!e.attributes.emplace(std::move(key), std::move(value)).second) fail("repeated attribute");
        }
        for (;;) {
            // Text between child elements is checked and thrown away.
            characters('<');
            if (pos_ >= text_.size()) fail("unterminated element " + e.name);
            if (starts("</")) {
                pos_ += 2;
                // End tags are matched by name, so `<svg><rect></svg>` fails when rect meets
                // </svg>.
                if (name() != e.name) fail("mismatched end tag for " + e.name);
                skipSpace();
                expect(">");
                return e;
            }
            if (starts("<!--")) {
                comment();
                continue;
            }
            // Each child element is parsed recursively and appended in document order.
            e.children.push_back(element());
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

XmlElement XmlElement::parse(std::string_view document) {
    return Reader(document).document();
}

const std::string& XmlElement::attribute(const std::string& key) const {
    const auto it = attributes.find(key);
    // The message names both the element and the missing key.
    if (it == attributes.end()) throw std::runtime_error("XML: <" + name + "> has no " + key);
    return it->second;
}

// The pointers point into `children` and stay valid only while this element is neither changed nor
// destroyed.
std::vector<const XmlElement*> XmlElement::childrenNamed(std::string_view childName) const {
    std::vector<const XmlElement*> out;
    for (const auto& child : children) {
        if (child.name == childName) out.push_back(&child);
    }
    return out;
}

}  // namespace pelk::test

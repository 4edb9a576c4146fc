/*
 * Decodes a page of file records through nlohmann's SAX interface. PageReader receives the
 * parser's events, and target_ says what the next value belongs to; containers nobody reads are
 * counted through with skipping_ rather than built. The top-level objects, next_url and total keys
 * are recorded as Seen states. Each object inside objects fills six StringSlots, which endRecord()
 * checks and turns into an IconikFile. result() accepts the page only when the outer object
 * closed, objects was an array of valid records, and next_url and total had acceptable types.
 */
#include "core/iconik/IconikFilePageDecoder.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace pelk {
namespace {

using json = nlohmann::json;

// What the last value of a key was. Only the last counts, as in a parsed tree.
enum class Seen { absent, null, wrong, value };

// One string field's verdict and, when the value was a string, its text; clear() resets both at
// the start of each record.
struct StringSlot {
    Seen seen = Seen::absent;
    std::string text;

    void clear() { seen = Seen::absent, text.clear(); }
};

// Where the next value goes.
enum class Target { document, element, field, nextURL, total, objects, ignored };

// Indexes into fieldNames, fieldRequired and PageReader's fields_; fieldCount is the size of each
// of them.
enum Field { assetID, storageID, directoryPath, originalName, status, type, fieldCount };

constexpr std::array<std::string_view, fieldCount> fieldNames = {
    "asset_id", "storage_id", "directory_path", "original_name", "status", "type",
};
// Only storage_id, directory_path and original_name must be strings; the other three may be absent
// or null.
constexpr std::array<bool, fieldCount> fieldRequired = {false, true, true, true, false, false};

// Each callback returns false to stop the parse, which decode turns into nullopt. A wrong value
// still returns true, because a later duplicate key may replace it.
class PageReader {
  public:
    bool null() { return scalar(Kind::null); }
    bool boolean(bool) { return scalar(Kind::other); }
    bool number_integer(json::number_integer_t value) {
        // Kept so that scalar() can store it when the target is total.
        integer_ = value;
        return scalar(Kind::integer);
    }
    bool number_unsigned(json::number_unsigned_t value) {
        // A value above the int64 maximum, such as 18446744073709551615, cannot be a total and
        // counts as a wrong type.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return scalar(Kind::other);
        integer_ = static_cast<std::int64_t>(value);
        return scalar(Kind::integer);
    }
    // A float is Kind::other, so a total of 3.0 counts as wrong.
    bool number_float(json::number_float_t, const json::string_t&) { return scalar(Kind::other); }
    bool binary(json::binary_t&) { return scalar(Kind::other); }
    bool string(json::string_t& value) {
        // Points into the parser's own string; assign() moves the text out within this same
        // callback.
        string_ = &value;
        return scalar(Kind::string);
    }

    bool start_object(std::size_t) {
        // Inside a skipped container only the depth changes.
        if (skipping_ > 0) return ++skipping_, true;
        switch (target_) {
            // The outer object: its keys belong to the page, and target_ waits for key() to say
            // where the values go.
            case Target::document:
                target_ = Target::ignored;
                return true;
            case Target::element:
                // An object inside the objects array starts a record; the slots are cleared so
                // that no field carries over from the previous record.
                inRecord_ = true;
                for (auto& slot : fields_) slot.clear();
                target_ = Target::ignored;
                return true;
            default:
                // Any other object, including one under an ignored key, is passed over whole.
                return startSkipping();
        }
    }

    bool start_array(std::size_t) {
        if (skipping_ > 0) return ++skipping_, true;
        if (target_ == Target::objects) {
            // A repeated objects key restarts the list and its verdict, so only the last array
            // counts, as in a parsed tree.
            objects_ = Seen::value;
            page_.objects.clear();
            target_ = Target::element;
            return true;
        }
        return startSkipping();
    }

    bool key(json::string_t& name) {
        // Keys inside skipped containers do not change the target.
        if (skipping_ > 0) return true;
        if (inRecord_) {
            target_ = Target::ignored;
            // The names are distinct, so at most one index matches; an unknown key leaves target_
            // at ignored.
            for (std::size_t i = 0; i < fieldCount; ++i) {
                if (name == fieldNames[i]) {
                    target_ = Target::field;
                    field_ = i;
                }
            }
        } else if (name == "objects") {
            target_ = Target::objects;
        } else if (name == "next_url") {
            target_ = Target::nextURL;
        } else if (name == "total") {
            target_ = Target::total;
        } else {
            target_ = Target::ignored;
        }
        return true;
    }

    bool end_object() {
        if (skipping_ > 0) return endSkipped();
        // Closing a record returns to the array, ready for the next element.
        if (inRecord_) {
            inRecord_ = false;
            endRecord();
            target_ = Target::element;
        } else {
            // Only the outer object closes outside a record, so this marks the document as
            // complete.
            complete_ = true;
        }
        return true;
    }

    bool end_array() {
        if (skipping_ > 0) return endSkipped();
        // Only the array of records is ever entered.
        target_ = Target::ignored;
        return true;
    }

    // Any syntax error ends the parse, and sax_parse then returns false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<IconikPage<IconikFile>> result() {
        // objects must be an array of valid records; next_url and total may be absent or null, but
        // not any other type.
        if (!complete_ || objects_ != Seen::value || nextURL_.seen == Seen::wrong || total_ == Seen::wrong) {
            return std::nullopt;
        }
        if (nextURL_.seen == Seen::value) page_.next_url = std::move(nextURL_.text);
        if (total_ == Seen::value) page_.total = totalValue_;
        // Moving page_ leaves the reader spent; decode calls this once per reader.
        return std::move(page_);
    }

  private:
    enum class Kind { null, integer, string, other };

    // Every scalar lands here with its kind. Afterwards the target returns to ignored, so the next
    // key decides again.
    bool scalar(Kind kind) {
        if (skipping_ > 0) return true;
        switch (target_) {
            case Target::document:
                // A document that is no object is no page.
                return false;
            // A scalar in the objects array, such as [1], makes the whole list wrong; target_
            // stays element so the remaining items are still parsed.
            case Target::element:
                objects_ = Seen::wrong;
                return true;
            case Target::field:
                assign(fields_[field_], kind);
                break;
            case Target::nextURL:
                assign(nextURL_, kind);
                break;
            case Target::total:
                // Example: 42 gives value, null gives null and "42" gives wrong. totalValue_ is
                // read only when the verdict is value.
                total_ = kind == Kind::integer ? Seen::value : kind == Kind::null ? Seen::null : Seen::wrong;
                totalValue_ = integer_;
                break;
            case Target::objects:
                objects_ = Seen::wrong;
                break;
            case Target::ignored:
                break;
        }
        target_ = Target::ignored;
        return true;
    }

    void assign(StringSlot& slot, Kind kind) {
        slot.seen = kind == Kind::string ? Seen::value : kind == Kind::null ? Seen::null : Seen::wrong;
        // Only a string moves text in. A null or wrong value may leave older text behind, but seen
        // decides whether that text is used.
        if (kind == Kind::string) slot.text = std::move(*string_);
    }

    // A container where a scalar or nothing was expected: its whole content is passed over.
    bool startSkipping() {
        switch (target_) {
            case Target::document:
                return false;
            case Target::element:
            case Target::objects:
                objects_ = Seen::wrong;
                break;
            case Target::field:
                fields_[field_].seen = Seen::wrong;
                break;
            case Target::nextURL:
                nextURL_.seen = Seen::wrong;
                break;
            case Target::total:
                total_ = Seen::wrong;
                break;
            case Target::ignored:
                break;
        }
        // A skip inside the array returns to element, so later items are still read; anywhere
        // else, the next key sets the target.
        resume_ = target_ == Target::element ? Target::element : Target::ignored;
        skipping_ = 1;
        return true;
    }

    bool endSkipped() {
        // Depth zero means the container that started the skip has closed.
        if (--skipping_ == 0) target_ = resume_;
        return true;
    }

    void endRecord() {
        for (std::size_t i = 0; i < fieldCount; ++i) {
            Seen seen = fields_[i].seen;
            // One bad record rejects the whole page, not just that record.
            if (seen == Seen::wrong || (fieldRequired[i] && seen != Seen::value)) {
                objects_ = Seen::wrong;
                return;
            }
        }
        // Once objects_ is wrong, later records are not stored, since the page will be refused
        // unless a later objects key restarts the list.
        if (objects_ != Seen::value) return;
        auto optional = [this](Field f) {
            // Absent or null optional fields become nullopt.
            return fields_[f].seen == Seen::value ? std::optional<std::string>(std::move(fields_[f].text))
                                                  : std::nullopt;
        };
        page_.objects.emplace_back(optional(assetID), std::move(fields_[storageID].text),
                                   std::move(fields_[directoryPath].text),
                                   std::move(fields_[originalName].text), optional(status), optional(type));
    }

    Target target_ = Target::document;
    Target resume_ = Target::ignored;
    int skipping_ = 0;
    bool inRecord_ = false;
    bool complete_ = false;

    std::array<StringSlot, fieldCount> fields_;
    std::size_t field_ = 0;
    StringSlot nextURL_;
    Seen objects_ = Seen::absent;
    Seen total_ = Seen::absent;
    std::int64_t totalValue_ = 0;
    std::int64_t integer_ = 0;
    json::string_t* string_ = nullptr;

    IconikPage<IconikFile> page_;
};

}  // namespace

// sax_parse returns false on a syntax error or when a callback refuses, for example on a top-level
// array. A finished parse must still pass result().
std::optional<IconikPage<IconikFile>> IconikFilePageDecoder::decode(std::string_view text) {
    PageReader reader;
    if (!json::sax_parse(text, &reader)) return std::nullopt;
    return reader.result();
}

}  // namespace pelk

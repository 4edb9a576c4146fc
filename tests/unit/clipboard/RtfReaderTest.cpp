// Reads our RTF back with a real word processor: LibreOffice converts it to flat ODF, where a link is
// <text:a xlink:href="URL">TEXT</text:a>.
#include "core/link/PelkLink.h"
#include "core/link/RtfDocument.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using pelk::PelkLink;
using pelk::RtfDocument;

namespace {

// One <text:a> element: its unescaped href and its flattened text.
struct Link {
    std::string href;
    std::string text;
};

// Read in binary so the bytes reach the comparisons unchanged.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Decodes the five predefined entities; any other entity stays in its escaped form.
std::string unescapeXml(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        std::size_t end = text.find(';', i);
        std::string entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else
            out += "&" + entity + ";";  // left visible so that a mismatch shows it
        i = end;
    }
    return out;
}

// The text of an element's content: tabs and line breaks as characters, other tags dropped.
std::string contentText(const std::string& xml) {
    std::string out;
    for (std::size_t i = 0; i < xml.size();) {
        if (xml[i] != '<') {
            std::size_t next = xml.find('<', i);
            out += unescapeXml(xml.substr(i, next - i));
            i = next == std::string::npos ? xml.size() : next;
            continue;
        }
        std::size_t close = xml.find('>', i);
        std::string tag = xml.substr(i, close - i + 1);
        if (tag == "<text:tab/>") out += '\t';
        if (tag == "<text:line-break/>") out += '\n';
        i = close + 1;
    }
    return out;
}

// Every link of the document, in order.
std::vector<Link> links(const std::string& fodt) {
    std::vector<Link> out;
    for (std::size_t at = fodt.find("<text:a "); at != std::string::npos;
         at = fodt.find("<text:a ", at + 1)) {
        std::size_t startEnd = fodt.find('>', at);
        std::string start = fodt.substr(at, startEnd - at);
        std::size_t href = start.find("xlink:href=\"");
        std::size_t hrefEnd = start.find('"', href + 12);
        std::size_t end = fodt.find("</text:a>", startEnd);
        out.push_back({unescapeXml(start.substr(href + 12, hrefEnd - href - 12)),
                       contentText(fodt.substr(startEnd + 1, end - startEnd - 1))});
    }
    return out;
}

}  // namespace

TEST(RtfReader, LibreOfficeReadsBackTheLinkedName) {
    // The path has '&' and non-ASCII characters, so the URL must survive the round trip with those
    // escaped or encoded.
    const std::string url = PelkLink("Projects/Tom & Jerry/Ünïcode cut.mov").url().string();
    // The names cover accents, HTML specials, CJK with an emoji joiner sequence, a tab, and bare
    // braces and backslashes.
    const std::vector<std::string> names = {
        "Café – Ünïcode 🎬 {x}\\y",
        "Tom's <cut> & \"final\".mov",
        "日本語のファイル 👩‍💻 ½",
        "tab\there",
        "}{\\\\",
    };

    std::string dirTemplate = (fs::temp_directory_path() / "pelk-rtf-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the string's own buffer is passed and afterwards
    // holds the directory's path.
    ASSERT_NE(mkdtemp(dirTemplate.data()), nullptr);
    const fs::path dir = dirTemplate;
    // UserInstallation points soffice at a fresh profile inside the temporary directory rather
    // than the user's own profile.
    std::vector<std::string> argv = {
        "soffice",      "--headless",
        "--norestore",  "-env:UserInstallation=file://" + (dir / "profile").string(),
        "--convert-to", "fodt",
        "--outdir",     (dir / "out").string()};
    // Each document is written to its own file and added to one argument list, so a single soffice
    // run converts them all.
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto rtf = RtfDocument::hyperlink(names[i], url);
        ASSERT_TRUE(rtf.has_value()) << names[i];
        fs::path file = dir / ("doc" + std::to_string(i) + ".rtf");
        std::ofstream(file, std::ios::binary) << *rtf;
        argv.push_back(file.string());
    }

    pelk::test::ProcessResult converted = pelk::test::run(argv, {}, {}, 180);
    // A non-zero status fails with soffice's error output and the name of the package that
    // provides it.
    ASSERT_EQ(converted.status, 0) << "soffice (package libreoffice-writer-nogui): " << converted.err;

    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each output keeps its input's base name with a .fodt extension in the out directory.
        fs::path file = dir / "out" / ("doc" + std::to_string(i) + ".fodt");
        ASSERT_TRUE(fs::exists(file)) << converted.out << converted.err;
        std::vector<Link> found = links(readFile(file));
        ASSERT_FALSE(found.empty()) << names[i];
        // A reader may split one link into runs; together they must be the name, all to the URL.
        std::string text;
        for (const auto& link : found) {
            EXPECT_EQ(link.href, url) << names[i];
            text += link.text;
        }
        // The runs, joined in order, must give back the exact name, including the tab and the
        // braces.
        EXPECT_EQ(text, names[i]);
    }
    // The temporary directory is removed only when every ASSERT above has passed, since a failed
    // ASSERT returns early.
    fs::remove_all(dir);
}

#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::test {

// A small, strict XML reader for checking generated documents: elements, attributes, character
// data, comments and the XML declaration. Anything not well-formed throws std::runtime_error.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<XmlElement> children;

    static XmlElement parse(std::string_view document);

    // The attribute's value; throws when it is missing.
    const std::string& attribute(const std::string& key) const;
    // The children of that name, in document order.
    std::vector<const XmlElement*> childrenNamed(std::string_view childName) const;
};

}  // namespace pelk::test

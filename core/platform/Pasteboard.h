#pragma once

#include <string>
#include <vector>

namespace pelk {

// One typed representation of a pasteboard item; `type` is a MIME type.
struct PasteboardRepresentation {
    std::string type;
    std::string data;

    bool operator==(const PasteboardRepresentation&) const = default;
};

// The system clipboard as the core sees it: one item of typed representations at a time.
class Pasteboard {
  public:
    virtual ~Pasteboard() = default;

    virtual void clear() = 0;
    // Writes one item; answers whether the pasteboard accepted it.
    virtual bool write(const std::vector<PasteboardRepresentation>& item) = 0;
};

}  // namespace pelk

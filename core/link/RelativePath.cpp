/*
 * Enforces the rules of a share-relative path. These are a byte limit, no empty, "." or ".."
 * component, no backslash, and no control character or invalid UTF-8.
 */
#include "core/link/RelativePath.h"

#include "core/link/LinkError.h"
#include "core/link/PelkLink.h"
#include "core/link/Unicode.h"

namespace pelk::relativePath {

void validate(std::string_view path) {
    using Code = LinkError::Code;
    if (path.size() > PelkLink::maxRelativePathBytes) throw LinkError(Code::tooLong);
    if (path.empty()) return;

    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view piece = path.substr(start, end == std::string_view::npos ? end : end - start);
        // Splitting on "/" turns a leading, trailing or doubled slash into an empty piece, so
        // "/a", "a/" and "a//b" are all refused.
        if (piece.empty() || piece == "." || piece == "..") throw LinkError(Code::invalidPath);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (path.find('\\') != std::string_view::npos) throw LinkError(Code::invalidPath);
    // Invalid UTF-8 counts as a control character: such a name cannot be shown or pasted faithfully.
    if (unicode::hasControlCharacter(path)) throw LinkError(Code::invalidPath);
}

}  // namespace pelk::relativePath

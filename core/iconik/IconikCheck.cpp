/*
 * Implements the diagnostic's decisions. mapping infers a rule from each file, keeps the distinct
 * ones and demands exactly one. verify compares asset IDs regardless of letter case, and success
 * and failure shape the command's result with a trailing newline.
 */
#include "core/iconik/IconikCheck.h"

#include "core/CoreTexts.h"
#include "core/iconik/IconikFailure.h"
#include "core/link/AsciiText.h"
#include "core/link/LinkError.h"

#include <algorithm>

namespace pelk {

IconikMapping IconikCheck::mapping(const std::vector<IconikFile>& files, std::string_view relativePath) {
    std::vector<IconikMapping> found;
    for (const auto& file : files) {
        try {
            IconikMapping inferred = IconikMapping::infer(file, relativePath);
            // Two original files of one asset on the same storage give the same rule: still one.
            if (std::find(found.begin(), found.end(), inferred) == found.end()) found.push_back(inferred);
        } catch (const IconikFailure&) {
        } catch (const LinkError&) {
        }
    }
    if (found.size() != 1) throw IconikFailure(texts::checkNotOneMapping);
    return found.front();
}

void IconikCheck::verify(std::string_view expectedAssetID, std::string_view foundAssetID) {
    // IDs such as "ABC" and "abc" compare equal.
    if (ascii::lower(expectedAssetID) != ascii::lower(foundAssetID))
        throw IconikFailure(texts::checkOtherAsset);
}

IconikCheck::Outcome IconikCheck::success() {
    // Status 0, with the verified sentence on standard output and nothing on standard error;
    // failure below gives status 1 and writes only to standard error.
    return {0, std::string(texts::checkVerified) + "\n", {}};
}

IconikCheck::Outcome IconikCheck::failure(std::string_view description) {
    return {1, {}, std::string(description) + "\n"};
}

}  // namespace pelk

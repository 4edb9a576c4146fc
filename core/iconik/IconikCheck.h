#pragma once

#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikMapping.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelk {

// The decisions and the output of the iconik diagnostic command, which checks that a share item's
// path leads, through the expected asset's files and the lookup, back to that asset.
class IconikCheck {
  public:
    IconikCheck() = delete;

    // The one mapping the asset's files give for the path. Files from which none can be inferred are
    // skipped; equal mappings from several files count once. None, or two that differ, fail with
    // IconikFailure.
    static IconikMapping mapping(const std::vector<IconikFile>& files, std::string_view relativePath);

    // IconikFailure unless the asset the lookup found is the expected one, letter case aside.
    static void verify(std::string_view expectedAssetID, std::string_view foundAssetID);

    // What the command writes and the status it ends with.
    struct Outcome {
        int status;
        std::string standardOutput;
        std::string standardError;

        bool operator==(const Outcome&) const = default;
    };
    static Outcome success();
    // `description` is the error's own sentence.
    static Outcome failure(std::string_view description);
};

}  // namespace pelk

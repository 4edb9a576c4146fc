#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelk::FolderNames {

using Clock = std::chrono::steady_clock;
using Lister = std::function<std::vector<std::string>(const std::string& folder)>;

// The names in a folder, "." and ".." left out, without looking at the entries; empty when the
// folder cannot be read.
std::vector<std::string> list(const std::string& folder);

// `lister(folder)` run on a helper thread: nothing when it has not answered by `deadline`, or when an
// earlier listing of the same folder is still waiting for an answer. A FUSE daemon that stopped
// answering blocks readdir for as long as it stays stopped: that blocks one helper thread per folder,
// never the caller, and no further thread joins it.
std::optional<std::vector<std::string>> listBefore(const std::string& folder, Clock::time_point deadline,
                                                   const Lister& lister = list);

}  // namespace pelk::FolderNames

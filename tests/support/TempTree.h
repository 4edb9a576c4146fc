#pragma once

#include <filesystem>
#include <string>

namespace pelk::test {

// A temporary folder, world-searchable so that a child running as another user can walk it, removed
// with everything below it at the end.
class TempTree {
  public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

    // Creates a file (and its folders) below the root.
    std::filesystem::path file(const std::string& relative, const std::string& content = "x") const;
    std::filesystem::path folder(const std::string& relative) const;
    std::filesystem::path symlink(const std::string& relative, const std::string& target) const;

  private:
    std::filesystem::path root_;
};

}  // namespace pelk::test

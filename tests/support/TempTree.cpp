/*
 * Creates a uniquely named folder under the system temporary directory and removes it, with
 * everything below it, on destruction. The helpers build paths below the root and create parent
 * folders as needed.
 */
#include "tests/support/TempTree.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace pelk::test {

TempTree::TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelk-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the created path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // Made canonical so that root_ and every path built from it match paths the code under test
    // resolves, for example through a temporary directory reached by a symlink.
    root_ = std::filesystem::canonical(pattern);
    // Sets mode 0755 in place of the 0700 that mkdtemp gives.
    std::filesystem::permissions(
        root_, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                   std::filesystem::perms::others_exec | std::filesystem::perms::group_read |
                   std::filesystem::perms::others_read);
}

TempTree::~TempTree() {
    // Every error goes into `ignored`, so the destructor never throws.
    std::error_code ignored;
    // Restore permissions a test may have taken away so that everything can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Symlinks are skipped, because setting permissions would follow them to their target,
        // which may lie outside the tree.
        if (!it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TempTree::file(const std::string& relative, const std::string& content) const {
    auto p = path(relative);
    std::filesystem::create_directories(p.parent_path());
    // Replaces the content of a file that already exists.
    std::ofstream(p) << content;
    return p;
}

std::filesystem::path TempTree::folder(const std::string& relative) const {
    auto p = path(relative);
    std::filesystem::create_directories(p);
    return p;
}

std::filesystem::path TempTree::symlink(const std::string& relative, const std::string& target) const {
    auto p = path(relative);
    std::filesystem::create_directories(p.parent_path());
    // The target is stored as given, so a relative target resolves from the link's folder;
    // create_symlink throws if the link already exists.
    std::filesystem::create_symlink(target, p);
    return p;
}

}  // namespace pelk::test

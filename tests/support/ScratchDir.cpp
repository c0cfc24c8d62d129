// ScratchDir: a fresh temporary directory per test, removed with everything in it afterwards.
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

// Makes a uniquely named directory, lets tests write files into it, and deletes the tree on
// destruction. root is set only once mkdtemp succeeds, and an empty root tells the destructor
// there is nothing to remove.
ScratchDir::ScratchDir() {
    std::string pattern = "/tmp/rigvista-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return;
    }
    root = buffer.data();
    // mkdtemp creates the directory with mode 0700, which would keep other users out.
    chmod(root.c_str(), 0755);
}

ScratchDir::~ScratchDir() {
    if (root.empty()) {
        return;
    }
    std::error_code ignored;
    // Tests may leave entries without permissions; give them back so everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Changing permissions follows symbolic links and could alter a target outside the
        // directory. A subdirectory gets its permissions here before the increment descends into
        // it.
        if (!it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(root, ignored);
}

// Subdirectories in name must already exist. The path is returned even when writing fails, with
// the failure recorded against the test.
std::string ScratchDir::writeFile(const std::string& name, const std::string& contents) const {
    const std::string path = *this / name;
    std::ofstream out(path, std::ios::binary);
    out << contents;
    if (!out) {
        ADD_FAILURE() << "cannot write " << path;
    }
    return path;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

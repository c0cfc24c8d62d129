// ScratchDir: a fresh temporary directory per test, removed with everything in it afterwards.
#pragma once

#include <string>

/// Creates a new directory under /tmp (mode 0755, so an unprivileged child can enter it) and
/// removes it recursively when destroyed. Creation failure fails the running test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// The directory, without a trailing "/".
    const std::string& path() const { return root; }
    /// path() + "/" + name.
    std::string operator/(const std::string& name) const { return root + "/" + name; }

    /// Writes a file of the given contents at path() + "/" + name and returns its path.
    std::string writeFile(const std::string& name, const std::string& contents) const;

private:
    std::string root;
};

/// The contents of a file; "" when it cannot be read.
std::string ReadFileText(const std::string& path);

// Fuzz target: user-typed paths through the path functions; absolute forms must come out normalised.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtPath.h"

namespace {

// Paths beyond this length add nothing but time.
constexpr size_t kMaxPathBytes = 4096;

// Prints the broken rule with the path that broke it, then aborts, which the fuzzer records as a
// crash.
void require(bool condition, const char* what, const std::string& path) {
    if (!condition) {
        std::fprintf(stderr, "path invariant broken: %s for \"%s\"\n", what, path.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxPathBytes) {
        return 0;
    }
    // A path is a NUL-terminated text: everything after a NUL is not part of it.
    const std::string path(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));

    const BtStr base = BtBaseName(path.c_str());
    const BtStr dir = BtDirName(path.c_str());
    require(path.empty() == base.isNull(), "base name null exactly for an empty path", path);
    // Strictly shorter, even for the root: the directory part of "/" must be null or empty, not
    // "/" again.
    require(dir.isNull() || dir.length() < static_cast<int>(path.size()), "directory part shorter", path);
    BtStr splitDir;
    BtStr splitBase;
    BtStr splitExtension;
    BtSplitPath(path.c_str(), &splitDir, &splitBase, &splitExtension);
    require(splitDir == dir, "split directory is the directory part", path);

    BtExceptionHandler handler;
    const BtStr absolute = BtAbsolutePathFrom(path.c_str(), "/base/dir", &handler);
    require(!handler.hasMessages(), "no messages with a base", path);
    // The checks below need a text, so a null result ends the run here.
    if (absolute.isNull()) {
        return 0;
    }
    const std::string text = absolute.cStr();
    require(!text.empty() && text[0] == '/', "absolute", path);
    // The root is the one path that may end in a slash.
    require(text == "/" || text.back() != '/', "no trailing slash", path);
    require(text.find("//") == std::string::npos, "no empty component", path);
    // Both patterns need a slash after the dots, so "/a/.." passes here and is left to the next
    // check.
    require(text.find("/./") == std::string::npos && text.find("/../") == std::string::npos, "no dot component",
            path);
    // The size tests come first because the unsigned subtraction would wrap on shorter texts; "/"
    // skips both comparisons and a text of two characters skips the second.
    require(text.size() < 2 || (text.compare(text.size() - 2, 2, "/.") != 0 && (text.size() < 3 ||
            text.compare(text.size() - 3, 3, "/..") != 0)), "no final dot component", path);
    // The other base must have no effect, since the text is already absolute; a result that used
    // it would differ.
    const BtStr again = BtAbsolutePathFrom(text.c_str(), "/elsewhere", &handler);
    require(again == absolute, "normalising twice changes nothing", path);
    return 0;
}

// BtPath: path texts: last component, directory part, joining, splitting and absolute paths.
#include "toolkit/BtPath.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/BtExceptionHandler.h"

namespace {

// Works on paths as text; only BtCwdPath asks the system for anything. The name functions share
// two helpers that ignore one trailing separator and find the last one before it, and BtSplitPath
// builds on BtDirName. BtAbsolutePathFrom puts a base or the working directory before a relative
// path, reduces the result to a list of components and joins them again.
constexpr int kCwdBufferSize = 4096;
const char kCwdFailure[] = "Could not get absolute path of current working directory.\n";

// Length of the text once one trailing "/" (or else one trailing "\") is ignored.
int lengthWithoutTrailingSeparator(const char* text, int length) {
    if (length > 0 && (text[length - 1] == '/' || text[length - 1] == '\\')) {
        return length - 1;
    }
    return length;
}

// Index of the last "/" before end, else of the last "\"; -1 when there is neither.
int lastSeparator(const char* text, int end) {
    for (int i = end - 1; i >= 0; --i) {
        if (text[i] == '/') {
            return i;
        }
    }
    for (int i = end - 1; i >= 0; --i) {
        if (text[i] == '\\') {
            return i;
        }
    }
    return -1;
}

// The components of an absolute path after "." and ".." have been applied; false when a ".."
// above the root is the path's final word (a later component starts again from the root).
bool normalisedComponents(const char* path, std::vector<BtStr>* components) {
    bool aboveRoot = false;
    const char* p = path;
    while (*p != '\0') {
        const char* end = std::strchr(p, '/');
        const int length = end != nullptr ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
        if (length == 0 || (length == 1 && p[0] == '.')) {
            // Empty and "." components vanish.
        } else if (length == 2 && p[0] == '.' && p[1] == '.') {
            // With nothing left to pop, the path is above the root and stays so through further
            // ".." and "." words until a named component clears the flag. "/../x" leaves x and
            // returns true; "/../." returns false.
            if (aboveRoot || components->empty()) {
                aboveRoot = true;
            } else {
                components->pop_back();
            }
        } else {
            aboveRoot = false;
            components->push_back(BtStr(p, length));
        }
        // p now stands on a "/" or at the end. Stepping over the slash is what gets past an empty
        // component, whose length is 0.
        p += length;
        if (*p == '/') {
            ++p;
        }
    }
    return !aboveRoot;
}

}  // namespace

BtStr BtBaseName(const BtStr& text) {
    if (text.isNull() || text.length() == 0) {
        return BtStr();
    }
    const char* chars = text.cStr();
    const int end = lengthWithoutTrailingSeparator(chars, text.length());
    const int separator = lastSeparator(chars, end);
    if (separator < 0) {
        return text;
    }
    // "a/b/" has end 3 and separator 1, so one character is taken from index 2, giving "b".
    return BtStr(chars + separator + 1, end - separator - 1);
}

BtStr BtDirName(const BtStr& text) {
    if (text.isNull() || text.length() == 0 || text == "/") {
        return BtStr();
    }
    const char* chars = text.cStr();
    const int separator = lastSeparator(chars, lengthWithoutTrailingSeparator(chars, text.length()));
    if (separator < 0) {
        return BtStr();
    }
    // Cutting before index 0 would give an empty text and lose the root, so "/a" yields "/".
    if (separator == 0) {
        return BtStr("/");
    }
    return BtStr(chars, separator);
}

BtStr BtJoinPath(const BtStr& first, const BtStr& second) {
    BtStr joined(first.isNull() ? "" : first.cStr());
    const int length = joined.length();
    if (length == 0 || joined.cStr()[length - 1] != '/') {
        joined.append("/");
    }
    joined.append(second.cStr());
    return joined;
}

BtStr BtJoinPathExt(const BtStr& directory, const BtStr& baseName, const BtStr& extension) {
    return BtJoinPath(directory, baseName + "." + extension);
}

void BtSplitPath(const BtStr& path, BtStr* directory, BtStr* baseName, BtStr* extension) {
    // The outputs are cleared before path is read, so path must not be one of the objects they
    // point to.
    if (directory != nullptr) {
        directory->makeNull();
    }
    if (baseName != nullptr) {
        baseName->makeNull();
    }
    if (extension != nullptr) {
        extension->makeNull();
    }
    if (path.isNull()) {
        return;
    }
    const BtStr dir = BtDirName(path);
    if (directory != nullptr) {
        *directory = dir;
    }
    BtStr rest = path;
    // "/a/b.tar.gz" loses "/a" and then the slash; the remaining "b.tar.gz" splits into "b.tar"
    // and "gz". For "/b" the directory "/" already takes the slash with it.
    if (!dir.isNull()) {
        rest.removeFirst(dir.cStr());
    }
    if (rest.length() > 0 && rest.cStr()[0] == '/') {
        rest.remove(0, 1);
    }
    int dot = 0;
    if (rest.findLast('.', &dot)) {
        if (baseName != nullptr) {
            *baseName = rest.left(dot);
        }
        if (extension != nullptr) {
            *extension = rest.fromIndex(dot + 1);
        }
    } else if (baseName != nullptr && rest.length() > 0) {
        *baseName = rest;
    }
}

bool BtIsAbsolutePath(const BtStr& path) { return path.length() > 0 && path.cStr()[0] == '/'; }

BtStr BtCwdPath(BtExceptionHandler* handler) {
    char buffer[kCwdBufferSize];
    // On Linux getcwd can succeed with a text that does not begin with "/", so its return value
    // alone is not enough.
    if (getcwd(buffer, sizeof buffer) != nullptr && buffer[0] == '/') {
        return BtStr(buffer);
    }
    if (handler == nullptr) {
        std::fputs(kCwdFailure, stderr);
        std::exit(1);
    }
    handler->addError(kCwdFailure);
    return BtStr();
}

BtStr BtAbsolutePathFrom(const char* path, const char* base, BtExceptionHandler* handler) {
    if (path == nullptr) {
        return BtStr();
    }
    // BtCwdPath is given this handler below, so its exit branch is not reached from here.
    BtExceptionHandler& reasons = handler != nullptr ? *handler : BtGlobalExceptionHandler;
    BtStr full(path);
    if (path[0] != '/') {
        // The working directory is only needed for a relative path.
        const BtStr start = base != nullptr ? BtStr(base) : BtCwdPath(&reasons);
        if (start.isNull()) {
            reasons.reportError("Unable to determine absolute path for \"%s\".", path);
            return BtStr();
        }
        // A base ending in "/" does no harm: the doubled slash makes an empty component, which
        // vanishes.
        full = start + "/" + path;
    }
    std::vector<BtStr> components;
    // This null comes without a message, unlike the one for an unknown working directory.
    if (!normalisedComponents(full.cStr(), &components)) {
        return BtStr();
    }
    // "/" and "/a/.." leave no components, and the loop below would turn them into an empty text.
    if (components.empty()) {
        return BtStr("/");
    }
    BtStr result("");
    for (const BtStr& component : components) {
        result.append("/");
        result.append(component.cStr());
    }
    return result;
}

BtStr BtAbsolutePath(const char* path) { return BtAbsolutePathFrom(path, nullptr, nullptr); }

// BtRemoveTree and BtFindFiles: removing a directory tree and searching one for matching names.
#include "toolkit/BtDirTree.h"

#include <unistd.h>

#include <new>

#include "toolkit/BtDirDetails.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtStrMatcher.h"

// Deletes a directory tree from the bottom up, and collects the paths in a tree whose names match
// a pattern. Both recurse one directory level at a time: list the entries unsorted, join each name
// to its directory, and test the joined path without following links. A link to a directory is
// therefore handled as a plain entry and never entered. BtFindFiles prepares the matcher, and one
// result vector is passed down through the levels.
bool BtRemoveTree(const char* path) {
    if (!BtIsDirectory(path, false)) {
        return false;
    }
    const BtDArray<BtStr> entries =
        BtListDirectoryDefaultOrder(path, BtDirDetails::kAllEntries, BtDirDetails::kSortNone, nullptr);
    // The kinds are recorded before the first deletion, so both passes below divide the entries by
    // the same answers.
    std::vector<bool> isDirectory(static_cast<size_t>(entries.size));
    for (int i = 0; i < entries.size; ++i) {
        isDirectory[static_cast<size_t>(i)] = BtIsDirectory(BtJoinPath(path, entries[i]).cStr(), false);
    }
    // Subdirectories first, then everything else.
    for (bool directories : {true, false}) {
        for (int i = 0; i < entries.size; ++i) {
            if (isDirectory[static_cast<size_t>(i)] != directories) {
                continue;
            }
            const BtStr entry = BtJoinPath(path, entries[i]);
            const bool removed = directories ? BtRemoveTree(entry.cStr()) : unlink(entry.cStr()) == 0;
            if (!removed) {
                return false;
            }
        }
    }
    // rmdir takes only an empty directory, so an entry created after the listing makes this fail.
    return rmdir(path) == 0;
}

BtArray<BtStr> BtFindFiles(const char* start, const char* pattern, int mode) {
    std::vector<BtStr> found;
    if (BtFileExists(start) && BtIsDirectory(start)) {
        BtStrMatcher matcher;
        matcher.setPattern(pattern, true, false);
        BtFindFilesRecursive(found, start, matcher, mode);
    }
    BtArray<BtStr> result;
    result.setSize(static_cast<int>(found.size()));
    for (int i = 0; i < result.size; ++i) {
        ::new (static_cast<void*>(result.items + i)) BtStr(found[static_cast<size_t>(i)]);
    }
    return result;
}

void BtFindFilesRecursive(std::vector<BtStr>& result, const BtStr& directory, const BtStrMatcher& matcher, int mode) {
    const BtDArray<BtStr> entries =
        BtListDirectoryDefaultOrder(directory.cStr(), BtDirDetails::kAllEntries, BtDirDetails::kSortNone, nullptr);
    for (int i = 0; i < entries.size; ++i) {
        const BtStr path = BtJoinPath(directory, entries[i]);
        if (BtIsDirectory(path.cStr(), false)) {
            BtFindFilesRecursive(result, path, matcher, mode);
            // The descent has already happened, so mode decides only whether the directory itself
            // is reported.
            if (mode == kBtFindFiles) {
                continue;
            }
        } else if (mode == kBtFindDirectories) {
            continue;
        }
        // The pattern sees the bare name, not the path: "*.txt" is tried on "b.txt", not on
        // "a/b.txt".
        if (matcher.matches(entries[i].cStr())) {
            result.push_back(path);
        }
    }
}

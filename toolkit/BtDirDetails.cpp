// BtDirDetails and BtListDirectory: the entries of a directory, filtered by kind and pattern and
// sorted by name or modification time.
#include "toolkit/BtDirDetails.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "toolkit/BtPivotSort.h"
#include "toolkit/BtStrMatcher.h"

namespace {

// The arrays of a listing grow by this many elements while names are collected.
constexpr int kGrowStep = 50;

// An array filled one element at a time, grown in steps and cut to the count at the end.
template <class T>
class GrowingArray {
public:
    // Until finish, items.size is the capacity and used the number of elements; the array gains
    // kGrowStep slots when the two meet.
    void add(const T& value) {
        if (used == items.size) {
            items.resize(items.size + kGrowStep);
        }
        items[used++] = value;
    }
    // Cuts the spare slots off, so that size becomes the element count. The reference is to a
    // member and ends with this object.
    BtDArray<T>& finish() {
        items.setSize(used);
        return items;
    }

private:
    BtDArray<T> items;
    int used = 0;
};

template <class T>
void swapElements(T& a, T& b) {
    T kept = a;
    a = b;
    b = kept;
}

int directionOr(const BtNullable<int>& direction, int fallback) {
    return direction.isNull ? fallback : direction.value;
}

}  // namespace

int BtDirDetails::compareNames(const BtStr& a, const BtStr& b) { return a.collate(b.cStr()); }

void BtDirDetails::sortByName(BtDArray<BtStr>& names, int direction) {
    // Any direction other than kAscending sorts descending.
    const bool ascending = direction == kAscending;
    BtPivotSort(
        names.size,
        [&](int i, int j) {
            const int order = compareNames(names[i], names[j]);
            return ascending ? order < 0 : order > 0;
        },
        [&](int i, int j) { swapElements(names[i], names[j]); });
}

// Entry i of both arrays must describe the same file, and each swap moves both to keep the pairs
// together. Only the times decide the order; names do not break ties.
void BtDirDetails::sortByTime(BtArray<int64_t>& times, BtDArray<BtStr>& names, int direction) {
    const bool ascending = direction == kAscending;
    BtPivotSort(
        times.size, [&](int i, int j) { return ascending ? times[i] < times[j] : times[i] > times[j]; },
        [&](int i, int j) {
            swapElements(times[i], times[j]);
            swapElements(names[i], names[j]);
        });
}

// Reorders names only. stats stays as it was, so after sorting its indices no longer match those
// of names.
void BtDirDetails::sortEntries(BtDArray<BtStr>& names, const BtDArray<FileStats>& stats, int sortKind,
                               const BtNullable<int>& direction) {
    switch (sortKind) {
    case kSortNone:
        return;
    case kSortByName:
        sortByName(names, directionOr(direction, kAscending));
        return;
    case kSortByTime: {
        // The times are copied out because the sort swaps them while stats is const.
        BtArray<int64_t> times;
        times.setSize(stats.size);
        for (int i = 0; i < stats.size; ++i) {
            times[i] = stats[i].modificationTime;
        }
        // Without a given direction times run newest first, whereas names run ascending.
        sortByTime(times, names, directionOr(direction, kDescending));
        return;
    }
    default:
        std::cerr << "Unknown sort by type.\n";
        std::abort();
    }
}

BtDArray<BtStr> BtDirDetails::filterAndSort(const char* directory, const BtDArray<BtStr>& names, int entryKind,
                                            int sortKind, const BtNullable<int>& direction, const char* pattern) {
    // Calling stat for each entry is needed only to tell files from directories or to sort by
    // time; otherwise the records stay zero.
    const bool examine = entryKind == kFilesOnly || entryKind == kDirectoriesOnly || sortKind == kSortByTime;
    BtStrMatcher matcher;
    BtStr matchDirectory;
    if (pattern != nullptr) {
        matcher.setPattern(pattern, true, false);
        const size_t length = std::strlen(directory);
        // The slash is added only where it is missing; an empty directory gives "/".
        matchDirectory = length > 0 && directory[length - 1] == '/' ? BtStr(directory) : BtStr(directory) + "/";
    }
    GrowingArray<BtStr> keptNames;
    GrowingArray<FileStats> keptStats;
    for (int i = 0; i < names.size; ++i) {
        const BtStr& name = names[i];
        // An entry whose stat fails keeps these zeros: it stays under kFilesOnly and sorts as time
        // 0.
        FileStats record{0, 0};
        struct stat info;
        // stat follows symbolic links, so a link to a directory counts as a directory, and a link
        // whose target is gone fails here.
        if (examine && stat((BtStr(directory) + "/" + name).cStr(), &info) == 0) {
            record.isDirectory = S_ISDIR(info.st_mode) ? 1 : 0;
            record.modificationTime = static_cast<int64_t>(info.st_mtime);
            if ((entryKind == kDirectoriesOnly && record.isDirectory == 0) ||
                (entryKind == kFilesOnly && record.isDirectory == 1)) {
                continue;
            }
        } else if (entryKind == kDirectoriesOnly) {
            continue;
        }
        if (pattern != nullptr &&
            (access((matchDirectory + name).cStr(), F_OK) != 0 || !matcher.matches(name.cStr()))) {
            continue;
        }
        // Both arrays grow in the same pass, so index i means the same entry in each, as sorting
        // by time requires.
        keptNames.add(name);
        keptStats.add(record);
    }
    BtDArray<BtStr>& result = keptNames.finish();
    sortEntries(result, keptStats.finish(), sortKind, direction);
    // result refers to a member of the local keptNames, so returning by value hands the caller a
    // copy.
    return result;
}

BtDArray<BtStr> BtListDirectory(const char* directory, int entryKind, int sortKind, const BtNullable<int>& direction,
                                const char* pattern) {
    GrowingArray<BtStr> names;
    // A directory that cannot be opened adds no names, and the caller gets an empty list without
    // an error.
    if (DIR* stream = opendir(directory)) {
        // readdir returns null at the end and on an error alike, so a failed read just ends the
        // list early.
        while (const dirent* entry = readdir(stream)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                names.add(BtStr(entry->d_name));
            }
        }
        closedir(stream);
    }
    return BtDirDetails::filterAndSort(directory, names.finish(), entryKind, sortKind, direction, pattern);
}

BtDArray<BtStr> BtListDirectoryDefaultOrder(const char* directory, int entryKind, int sortKind, const char* pattern) {
    return BtListDirectory(directory, entryKind, sortKind, BtNullable<int>(), pattern);
}

// Takes the caller's names instead of reading the directory, which still serves to build the paths
// for stat and access.
BtDArray<BtStr> BtFilterDirEntries(const char* directory, const BtDArray<BtStr>& names, int entryKind, int sortKind,
                                   const char* pattern) {
    return BtDirDetails::filterAndSort(directory, names, entryKind, sortKind, BtNullable<int>(), pattern);
}

// BtDirDetails and BtListDirectory: the entries of a directory, filtered by kind and pattern and
// sorted by name or modification time.
#pragma once

#include <cstdint>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

/// The steps of a directory listing. Entry kinds: kFilesOnly (everything that is not a
/// directory), kAllEntries, kDirectoriesOnly. Sort kinds: kSortNone (the order the system gives),
/// kSortByName, kSortByTime. Directions: kAscending, kDescending; a null direction sorts names
/// ascending and times descending (newest first). Entries are plain names without a directory part.
class BtDirDetails {
public:
    static constexpr int kFilesOnly = 0;
    static constexpr int kAllEntries = 1;
    static constexpr int kDirectoriesOnly = 2;

    static constexpr int kSortNone = 0;
    static constexpr int kSortByName = 1;
    static constexpr int kSortByTime = 2;

    static constexpr int kAscending = 0;
    static constexpr int kDescending = 1;

    /// What the listing learnt of one kept entry; {0, 0} when it was not examined.
    struct FileStats {
        /// Seconds since 1970.
        int64_t modificationTime;
        /// 1 for a directory (links followed), else 0.
        int isDirectory;
    };

    /// The locale-aware comparison of the names (BtStr::collate: the first one switches the process
    /// to the "POSIX" locale); negative, 0 or positive.
    static int compareNames(const BtStr& a, const BtStr& b);

    /// Sorts the names with compareNames by the listing's quicksort (BtPivotSort), ascending for
    /// kAscending and descending for any other direction.
    static void sortByName(BtDArray<BtStr>& names, int direction);
    /// Sorts the times (kAscending: oldest first; any other direction: newest first) by the same
    /// quicksort, applying every exchange to the names as well; both hold the same count.
    static void sortByTime(BtArray<int64_t>& times, BtDArray<BtStr>& names, int direction);
    /// Sorts the names by the sort kind, with the records parallel to them. A sort kind other than
    /// the three known ones writes "Unknown sort by type.\n" to the error stream and aborts.
    static void sortEntries(BtDArray<BtStr>& names, const BtDArray<FileStats>& stats, int sortKind,
                            const BtNullable<int>& direction);

    /// The names of directory that are kept by the entry kind and the pattern, sorted. Entries are
    /// examined with stat (links followed) only for kFilesOnly, kDirectoriesOnly or kSortByTime;
    /// one that cannot be examined counts as a file of time 0, dropped for kDirectoriesOnly. With
    /// a pattern (a case-sensitive wildcard of BtStrMatcher; null for none) a name stays only when
    /// the matcher accepts it and its path exists (links followed).
    static BtDArray<BtStr> filterAndSort(const char* directory, const BtDArray<BtStr>& names, int entryKind,
                                         int sortKind, const BtNullable<int>& direction, const char* pattern);
};

/// The entries of directory other than "." and "..", through BtDirDetails::filterAndSort. A
/// directory that cannot be opened gives an empty list and no message.
BtDArray<BtStr> BtListDirectory(const char* directory, int entryKind, int sortKind, const BtNullable<int>& direction,
                                const char* pattern);

/// BtListDirectory with a null direction.
BtDArray<BtStr> BtListDirectoryDefaultOrder(const char* directory, int entryKind, int sortKind, const char* pattern);

/// BtDirDetails::filterAndSort of the given names of directory, with a null direction.
BtDArray<BtStr> BtFilterDirEntries(const char* directory, const BtDArray<BtStr>& names, int entryKind, int sortKind,
                                   const char* pattern);

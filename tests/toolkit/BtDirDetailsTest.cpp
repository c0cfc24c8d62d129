// Tests of the directory listing: kinds, patterns, sort orders and the exact order of ties.
#include "toolkit/BtDirDetails.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

namespace {

// Lists scratch directories and compares the names, in order, with what kind, pattern, sort key
// and direction should give. Ties are the delicate part: entries with equal times have a fixed
// order that follows from the quicksort's own swaps, so a stable sort or another pivot would
// change the listing. To pin that down, sortedByTime runs the real sort while referenceSort works
// on the same keys and names as a model. Both start from the same input order, and the model sorts
// in place, so the real sort has to run first.
std::vector<std::string> toStrings(const BtDArray<BtStr>& names) {
    std::vector<std::string> result;
    for (int i = 0; i < names.size; ++i) {
        result.push_back(names[i].cStr());
    }
    return result;
}

// Takes its argument by value and sorts the copy. It serves unsorted listings, whose order depends
// on the file system and cannot be compared directly.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

BtDArray<BtStr> toArray(const std::vector<std::string>& names) {
    BtDArray<BtStr> result;
    result.resize(static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        result[static_cast<int>(i)] = names[i].c_str();
    }
    return result;
}

// Sets access and modification time alike, in whole seconds. A failed assertion in a helper ends
// only the helper, so the test goes on with the file's real time and then usually fails on the
// order.
void setTime(const std::string& path, time_t seconds) {
    const utimbuf times{seconds, seconds};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// The listing's quicksort exactly as the file dialog has always sorted: recursive, middle pivot,
// one pass that moves the elements going before the pivot.
void referenceSort(std::vector<long>& keys, std::vector<std::string>& names, int lo, int hi, int direction) {
    const int count = static_cast<int>(keys.size());
    // Ends the recursion on ranges of fewer than two elements. An empty input arrives as lo 0 and
    // hi -1, and a pivot that lands at index 0 gives a left part with the same bounds.
    if (hi < 0 || lo >= count || lo >= hi) {
        return;
    }
    // Keys and names are parallel arrays, so every swap moves both; otherwise a name would lose
    // its time.
    auto swapAt = [&](int a, int b) {
        std::swap(keys[a], keys[b]);
        std::swap(names[a], names[b]);
    };
    // Parks the middle element at lo, where the pass below can compare against it while the others
    // move. For lo 0 and hi 2, index 1 is the pivot.
    swapAt((lo + hi) / 2, lo);
    // Throughout the pass, positions lo + 1 to last hold the elements that go before the pivot.
    // With ascending keys 1, 2, 0 the parked array is 2, 1, 0. Both others are smaller, so last
    // reaches 2, and the swap after the loop gives 0, 1, 2.
    int last = lo;
    for (int i = lo + 1; i <= hi; ++i) {
        // The comparison is strict in both directions, so keys equal to the pivot stay on its far
        // side. Allowing equality would change the order of ties.
        if (direction == 0 ? keys[i] < keys[lo] : keys[i] > keys[lo]) {
            ++last;
            swapAt(last, i);
        }
    }
    // Puts the pivot in its final place, which is why neither recursive call includes it.
    swapAt(lo, last);
    referenceSort(keys, names, lo, last - 1, direction);
    referenceSort(keys, names, last + 1, hi, direction);
}

// The names are distinct and tell the starting position, so the sorted names reveal the whole
// permutation even where all the keys are equal.
std::vector<std::string> numberedNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("n" + std::to_string(i));
    }
    return names;
}

// Sorts keys and names with BtDirDetails::sortByTime.
std::vector<std::string> sortedByTime(const std::vector<long>& keys, const std::vector<std::string>& names,
                                      int direction) {
    BtArray<int64_t> times;
    times.setSize(static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        times[static_cast<int>(i)] = keys[i];
    }
    // The sort works on copies, so the caller's keys and names are still in their starting order
    // for referenceSort.
    BtDArray<BtStr> array = toArray(names);
    BtDirDetails::sortByTime(times, array, direction);
    return toStrings(array);
}

TEST(BtDirDetailsTest, EmptyOrMissingDirectoryGivesNoEntries) {
    ScratchDir dir;
    EXPECT_EQ(BtListDirectoryDefaultOrder(dir.path().c_str(), BtDirDetails::kAllEntries, BtDirDetails::kSortByName,
                                          nullptr)
                  .size,
              0);
    // A directory that cannot be found gives the same empty result as an empty one, so callers
    // cannot tell the two apart by the size.
    EXPECT_EQ(BtListDirectoryDefaultOrder((dir / "missing").c_str(), BtDirDetails::kAllEntries,
                                          BtDirDetails::kSortNone, nullptr)
                  .size,
              0);
}

TEST(BtDirDetailsTest, NamesSortUpperCaseFirstInEitherDirection) {
    ScratchDir dir;
    for (const char* name : {"b", "a", "Z"}) {
        dir.writeFile(name, "");
    }
    const char* path = dir.path().c_str();
    // Names compare by character code, not by locale: "Z" is 90 and "a" is 97.
    EXPECT_EQ(toStrings(BtListDirectoryDefaultOrder(path, BtDirDetails::kAllEntries, BtDirDetails::kSortByName,
                                                    nullptr)),
              (std::vector<std::string>{"Z", "a", "b"}));
    EXPECT_EQ(toStrings(BtListDirectory(path, BtDirDetails::kAllEntries, BtDirDetails::kSortByName,
                                        BtDirDetails::kDescending, nullptr)),
              (std::vector<std::string>{"b", "a", "Z"}));
    // Without a sort kind the order is whatever reading the directory gives, so only the set of
    // names can be checked.
    EXPECT_EQ(sorted(toStrings(BtListDirectoryDefaultOrder(path, BtDirDetails::kAllEntries, BtDirDetails::kSortNone,
                                                           nullptr))),
              (std::vector<std::string>{"Z", "a", "b"}));
}

TEST(BtDirDetailsTest, TimesSortNewestFirstUnlessAskedOtherwise) {
    ScratchDir dir;
    // The times are set explicitly because files made one after another could share a timestamp.
    // The creation order also differs from both expected orders.
    setTime(dir.writeFile("old", ""), 1000);
    setTime(dir.writeFile("new", ""), 3000);
    setTime(dir.writeFile("middle", ""), 2000);
    const char* path = dir.path().c_str();
    // The default direction depends on the key: times run newest first, while names run ascending.
    EXPECT_EQ(toStrings(BtListDirectoryDefaultOrder(path, BtDirDetails::kAllEntries, BtDirDetails::kSortByTime,
                                                    nullptr)),
              (std::vector<std::string>{"new", "middle", "old"}));
    EXPECT_EQ(toStrings(BtListDirectory(path, BtDirDetails::kFilesOnly, BtDirDetails::kSortByTime,
                                        BtDirDetails::kAscending, nullptr)),
              (std::vector<std::string>{"old", "middle", "new"}));
    EXPECT_EQ(toStrings(BtListDirectory(path, BtDirDetails::kAllEntries, BtDirDetails::kSortByTime,
                                        BtDirDetails::kDescending, nullptr)),
              (std::vector<std::string>{"new", "middle", "old"}));
}

TEST(BtDirDetailsTest, KindsAndPatternsChooseTheEntries) {
    ScratchDir dir;
    dir.writeFile("file", "");
    dir.writeFile("libx.so", "");
    dir.writeFile("libx.so.1", "");
    dir.writeFile("LIBX.SO", "");
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink((dir / "sub").c_str(), (dir / "linkToSub").c_str()), 0);
    // Its target does not exist, so following this link fails. The cases below show where that
    // matters: it counts as a file when no pattern is given, and is dropped as soon as there is
    // one.
    ASSERT_EQ(symlink((dir / "nothing").c_str(), (dir / "dangling.so").c_str()), 0);
    const std::string withSlash = dir.path() + "/";

    // "*.so" has to match the whole name, so "libx.so.1" fails on its ending and "LIBX.SO" on its
    // case, while "dangling.so" matches but goes because its target is missing. The cases with
    // withSlash also check that a trailing "/" on the directory makes no difference.
    const struct {
        const char* label;
        std::string directory;
        int kind;
        const char* pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"all", dir.path(), BtDirDetails::kAllEntries, nullptr,
         {"LIBX.SO", "dangling.so", "file", "libx.so", "libx.so.1", "linkToSub", "sub"}},
        {"files keep a dangling link", dir.path(), BtDirDetails::kFilesOnly, nullptr,
         {"LIBX.SO", "dangling.so", "file", "libx.so", "libx.so.1"}},
        {"directories follow links", dir.path(), BtDirDetails::kDirectoriesOnly, nullptr, {"linkToSub", "sub"}},
        {"pattern is case-sensitive and anchored", dir.path(), BtDirDetails::kAllEntries, "*.so", {"libx.so"}},
        {"pattern drops a dangling link", withSlash, BtDirDetails::kFilesOnly, "*", {"LIBX.SO", "file", "libx.so",
                                                                                     "libx.so.1"}},
        {"directories with a pattern", withSlash, BtDirDetails::kDirectoriesOnly, "s*", {"sub"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(toStrings(BtListDirectoryDefaultOrder(c.directory.c_str(), c.kind, BtDirDetails::kSortByName,
                                                        c.pattern)),
                  c.expected);
    }
}

TEST(BtDirDetailsTest, GivenNamesAreFilteredWithoutReadingTheDirectory) {
    ScratchDir dir;
    dir.writeFile("a", "");
    ASSERT_EQ(mkdir((dir / "d").c_str(), 0755), 0);
    const BtDArray<BtStr> names = toArray({"gone", "d", "a"});
    // With all kinds, no sorting and no pattern, the names pass through untouched, even "gone",
    // which does not exist.
    EXPECT_EQ(toStrings(BtFilterDirEntries(dir.path().c_str(), names, BtDirDetails::kAllEntries,
                                           BtDirDetails::kSortNone, nullptr)),
              (std::vector<std::string>{"gone", "d", "a"}));
    // A name that cannot be examined counts as not being a directory, so "gone" stays among the
    // files and only "d" is removed.
    EXPECT_EQ(toStrings(BtFilterDirEntries(dir.path().c_str(), names, BtDirDetails::kFilesOnly,
                                           BtDirDetails::kSortByName, nullptr)),
              (std::vector<std::string>{"a", "gone"}));
    // Even the pattern that matches everything requires the entry to exist, so "gone" is dropped
    // here. The given order is otherwise kept.
    EXPECT_EQ(toStrings(BtFilterDirEntries(dir.path().c_str(), names, BtDirDetails::kAllEntries,
                                           BtDirDetails::kSortNone, "*")),
              (std::vector<std::string>{"d", "a"}));
}

TEST(BtDirDetailsTest, TiesKeepTheOrderOfTheListingQuicksort) {
    // The fixed seed gives the same keys on every run, so a failing combination can be repeated.
    std::mt19937 random(20240601);
    for (int direction : {BtDirDetails::kAscending, BtDirDetails::kDescending}) {
        for (int count : {0, 1, 2, 3, 5, 16, 17, 18, 33, 100, 257, 1000, 3000}) {
            // One distinct key makes everything a tie, a few give long runs of ties, and a million
            // gives hardly any at these sizes.
            for (int distinct : {1, 2, 3, 10, 1000000}) {
                SCOPED_TRACE("direction " + std::to_string(direction) + ", count " + std::to_string(count) +
                             ", distinct keys " + std::to_string(distinct));
                std::vector<long> keys(count);
                for (long& key : keys) {
                    key = static_cast<long>(random() % distinct);
                }
                std::vector<std::string> names = numberedNames(count);
                // Has to come before referenceSort, which reorders keys and names in place.
                const std::vector<std::string> actual = sortedByTime(keys, names, direction);
                referenceSort(keys, names, 0, count - 1, direction);
                EXPECT_EQ(actual, names);
            }
        }
    }
}

TEST(BtDirDetailsTest, PresortedAndReversedKeysKeepTheQuicksortOrder) {
    for (int direction : {BtDirDetails::kAscending, BtDirDetails::kDescending}) {
        for (int shape = 0; shape < 3; ++shape) {
            SCOPED_TRACE("direction " + std::to_string(direction) + ", shape " + std::to_string(shape));
            const int count = 2000;
            std::vector<long> keys(count);
            for (int i = 0; i < count; ++i) {
                // Shape 0 rises from 0 to 1999 and shape 1 falls from 2000 to 1. Shape 2 rises in
                // steps of 100 equal keys, so positions 200 to 299 all hold 2.
                keys[i] = shape == 0 ? i : shape == 1 ? count - i : i / 100;
            }
            std::vector<std::string> names = numberedNames(count);
            const std::vector<std::string> actual = sortedByTime(keys, names, direction);
            referenceSort(keys, names, 0, count - 1, direction);
            EXPECT_EQ(actual, names);
        }
    }
}

TEST(BtDirDetailsTest, FiftyThousandEqualTimesSortWithoutDeepRecursion) {
    // On equal keys the quicksort swaps each position with the middle of the rest and moves on.
    const int count = 50000;
    std::vector<std::string> expected = numberedNames(count);
    // With equal keys nothing goes before the pivot, so each pass fixes position lo and leaves the
    // rest as one range. For five names the swaps are 0 with 2, 1 with 2, 2 with 3, and 3 with
    // itself, giving n2, n0, n3, n1, n4. The loop stands in for referenceSort, which would recurse
    // about once per element here.
    for (int lo = 0; lo + 1 < count; ++lo) {
        std::swap(expected[lo], expected[(lo + count - 1) / 2]);
    }
    const std::vector<long> keys(count, 1700000000L);
    EXPECT_EQ(sortedByTime(keys, numberedNames(count), BtDirDetails::kDescending), expected);
}

TEST(BtDirDetailsTest, FilesOfOneModificationTimeListInTheQuicksortOrder) {
    ScratchDir dir;
    const int count = 300;
    std::vector<std::string> names = numberedNames(count);
    std::vector<long> keys;
    for (int i = 0; i < count; ++i) {
        // Every seventh file, from n0 on, is newer: 43 files at 5000 and 257 at 4000, so both
        // groups contain many ties.
        keys.push_back(i % 7 == 0 ? 5000 : 4000);
        setTime(dir.writeFile(names[i], ""), keys.back());
    }
    // The names are passed in rather than read from the directory, because the order of ties
    // depends on the starting order and referenceSort needs the same one.
    const std::vector<std::string> actual = toStrings(
        BtFilterDirEntries(dir.path().c_str(), toArray(names), BtDirDetails::kAllEntries, BtDirDetails::kSortByTime,
                           nullptr));
    referenceSort(keys, names, 0, count - 1, BtDirDetails::kDescending);
    EXPECT_EQ(actual, names);
}

TEST(BtDirDetailsDeathTest, UnknownSortKindAborts) {
    ScratchDir dir;
    dir.writeFile("a", "");
    // Value 3 is not a known sort kind. It ends the process instead of falling back to some order,
    // so the call runs in a child process and the message is matched on its standard error.
    EXPECT_DEATH(BtListDirectoryDefaultOrder(dir.path().c_str(), BtDirDetails::kAllEntries, 3, nullptr),
                 "Unknown sort by type\\.");
}

}  // namespace

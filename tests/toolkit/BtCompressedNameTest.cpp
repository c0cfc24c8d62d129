// Tests of the compressed-file name variants of a path.
#include "toolkit/BtCompressedName.h"

#include <gtest/gtest.h>

#include <string>

#include <utime.h>

#include "tests/support/ScratchDir.h"

namespace {

// Keeps a null string apart from an empty one: ".gz" strips to an empty name, while "a.z" yields a
// null suffix.
std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

}  // namespace

TEST(BtCompressedNameTest, StripCompressionSuffixRemovesGzOrZ) {
    // The two suffixes differ when nothing precedes them: ".gz" is stripped to an empty name, but
    // ".Z" is returned whole and the suffix argument is not written. A path with no known ending,
    // such as "a.z", sets the suffix to null instead.
    const struct {
        const char* path;
        const char* stripped;
        const char* suffix;
    } cases[] = {
        {"a.gz", "a", ".gz"}, {"a.Z", "a", ".Z"},       {".Z", ".Z", "kept"},
        {"a.z", "a.z", "<null>"}, {"a.tar.gz", "a.tar", ".gz"}, {".gz", "", ".gz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        BtStr suffix("kept");
        EXPECT_EQ(shown(BtStripCompressionSuffix(c.path, &suffix)), c.stripped);
        EXPECT_EQ(shown(suffix), c.suffix);
    }
    EXPECT_EQ(shown(BtStripCompressionSuffix("b.gz")), "b");
}

TEST(BtCompressedNameTest, KnownSuffixNeedsANameBeforeIt) {
    // The suffix is reported without its dot, and the argument keeps its old value when the name
    // is not recognised.
    const struct {
        const char* name;
        bool known;
        const char* suffix;
    } cases[] = {
        {"a.Z", true, "Z"},   {".Z", false, "none"},   {"a.gz", true, "gz"}, {".gz", false, "none"},
        {"a.jpeg", true, "jpeg"}, {".jpeg", false, "none"}, {"a.jpg", false, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BtStr suffix("none");
        EXPECT_EQ(BtKnownSuffix(c.name, &suffix), c.known);
        EXPECT_EQ(shown(suffix), c.suffix);
    }
}

TEST(BtCompressedNameTest, ExistingVariantPrefersThePlainThenGzThenZ) {
    ScratchDir dir;
    const std::string base = dir / "f";
    // With no file on disk the plain path comes back. The files are then created from least to
    // most preferred, so each new one must displace the previous answer.
    EXPECT_EQ(shown(BtExistingVariant(base.c_str())), base);
    dir.writeFile("f.Z", "");
    EXPECT_EQ(shown(BtExistingVariant(base.c_str())), base + ".Z");
    dir.writeFile("f.gz", "");
    EXPECT_EQ(shown(BtExistingVariant(base.c_str())), base + ".gz");
    dir.writeFile("f", "");
    EXPECT_EQ(shown(BtExistingVariant(base.c_str())), base);
}

TEST(BtCompressedNameTest, ModificationTimeOfTheVariantThatExists) {
    ScratchDir dir;
    const std::string packed = dir.writeFile("masks.msk.gz", "z");
    // The fields are access time, then modification time. They differ so that returning the access
    // time would fail.
    utimbuf packedTimes{1000, 1500000000};
    ASSERT_EQ(utime(packed.c_str(), &packedTimes), 0);
    EXPECT_EQ(BtFileModTime((dir / "masks.msk").c_str(), true), 1500000000);
    // Without the flag the packed file is not considered, and a missing plain file gives 0.
    EXPECT_EQ(BtFileModTime((dir / "masks.msk").c_str(), false), 0);
    EXPECT_EQ(BtFileModTime(nullptr, true), 0);
}

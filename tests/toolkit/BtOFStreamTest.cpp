// Tests of BtOFStream: writing a real file in a temporary directory.
#include "toolkit/BtOFStream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A fresh directory under the temporary directory, removed with its files afterwards.
class BtOFStreamTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the six X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/BtOFStreamTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // rmdir removes an empty directory only, so the file goes first; a test that wrote under
        // another name would leave its directory behind.
        unlink((dir + "/data.txt").c_str());
        rmdir(dir.c_str());
    }
    std::string contents(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string dir;
};

}  // namespace

TEST_F(BtOFStreamTest, DestructorClosesTheWrittenFile) {
    const std::string path = dir + "/data.txt";
    {
        BtOFStream out(path);
        ASSERT_TRUE(out.is_open());
        out << "Header\nv" << 1.5 << "\n";
    }
    // Read back through a second stream after the scope has ended, so text still held in a buffer
    // would be missing here.
    EXPECT_EQ(contents(path), "Header\nv1.5\n");
}

TEST_F(BtOFStreamTest, OpenAndCloseAsTheStandardStream) {
    const std::string path = dir + "/data.txt";
    BtOFStream out;
    out.open(path.c_str());
    out << "first";
    out.close();
    EXPECT_EQ(contents(path), "first");
    // Opening for output creates a file but not its parent directory, so this open has to fail.
    BtOFStream bad(dir + "/missing/data.txt");
    EXPECT_FALSE(bad.is_open());
    EXPECT_TRUE(bad.fail());
}

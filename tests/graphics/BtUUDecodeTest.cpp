// Tests of decoding the built-in uuencoded tables into their files.
#include "graphics/BtUUDecode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// Exercises the decoder at three levels: a single line, a table of lines appended to a buffer, and
// a table written out as the file its begin line names. A line's first character gives its byte
// count, and each group of four characters after it carries three bytes, six bits per character.
// Tables end with a null pointer. The file tests work in a scratch directory because the names in
// their begin lines are relative.
std::string decodeLine(const char* line) {
    unsigned char bytes[kBtUUMaxLineBytes];
    const int n = BtUUDecodeLine(line, bytes);
    // Passing the count keeps decoded zero bytes, at which a plain C string would end.
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

// Runs the test body in a scratch directory as the working directory.
class InScratchDir {
public:
    InScratchDir() {
        char cwd[4096];
        previous = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/";
        // ASSERT_EQ can't be used in a constructor, so a failed change is recorded and the test
        // body still runs.
        EXPECT_EQ(0, chdir(dir.path().c_str()));
    }
    ~InScratchDir() {
        // Leaves the scratch directory before dir is destroyed, which happens after this body.
        // Clearing the handler keeps this test's messages out of the next one.
        EXPECT_EQ(0, chdir(previous.c_str()));
        BtGlobalExceptionHandler.clear();
    }
    ScratchDir dir;

private:
    std::string previous;
};

std::string newestGlobalMessage() {
    const BtExceptionHandler::Message* top = BtGlobalExceptionHandler.top();
    return top != nullptr ? top->text().cStr() : "";
}

}  // namespace

TEST(BtUUDecodeTest, LinesDecodeTheirCountOfBytes) {
    struct Case {
        const char* label;
        const char* line;
        std::string bytes;
    };
    // In #0V%T the count is 35 - 32 = 3, and 0V%T gives 16, 54, 5 and 52; the first byte is 16 <<
    // 2 | 54 >> 4 = 67, 'C'. Output stops at the count or at the end of the text: & asks for 6
    // bytes, but one group yields 3.
    const Case cases[] = {
        {"three bytes", "#0V%T", "Cat"},
        {"count below a group", "\"0V$`", "Ca"},
        {"grave accent is zero", "`", ""},
        {"blank count is zero", " 0V%T", ""},
        {"zero bytes as graves", "#````", std::string(3, '\0')},
        {"line shorter than its count", "&0V%T", "Cat"},
        {"count only", "M", ""},
        {"empty line", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.bytes, decodeLine(c.line));
    }
}

TEST(BtUUDecodeTest, ATableAppendsItsDataLinesAndSkipsEnd) {
    const char* const lines[] = {"begin 644 cat.txt", "#0V%T", "\"9&\\`", "`", "end", nullptr};
    // The byte already in the buffer must survive in front of the decoded ones.
    std::vector<unsigned char> buffer = {'>'};
    EXPECT_EQ(1, BtUUDecode(buffer, lines));
    EXPECT_EQ(">Catdo", std::string(buffer.begin(), buffer.end()));
}

TEST(BtUUDecodeToFileTest, WritesTheFileOfTheBeginLineAndItsDirectory) {
    InScratchDir scratch;
    const char* const lines[] = {"begin 644 sub/cat.txt", "#0V%T", "`", "end", nullptr};
    ASSERT_TRUE(BtUUDecodeToFile(lines, false));
    EXPECT_EQ("Cat", ReadFileText(scratch.dir / "sub/cat.txt"));
    // The file exists now: nothing is written again.
    EXPECT_FALSE(BtUUDecodeToFile(lines, false));
}

TEST(BtUUDecodeToFileTest, AFileInTheWayOfTheDirectoryIsReported) {
    InScratchDir scratch;
    scratch.dir.writeFile("sub", "not a directory");
    const char* const lines[] = {"begin 644 sub/cat.txt", "#0V%T", "`", "end", nullptr};
    EXPECT_FALSE(BtUUDecodeToFile(lines, false));
    EXPECT_EQ("File sub is in the way.", newestGlobalMessage());
}

TEST(BtUUDecodeToFileTest, ACompressedFileIsDecompressedAndMadeReadable) {
    InScratchDir scratch;
    // gzip of "hello\n", made by the gzip on this machine and uuencoded here.
    ASSERT_EQ(0, std::system("printf 'hello\\n' | gzip -n > made.gz"));
    const std::string compressed = ReadFileText(scratch.dir / "made.gz");
    ASSERT_FALSE(compressed.empty());
    std::vector<std::string> encoded = {"begin 644 hello.txt.gz"};
    // A full line has the count character 32 + 45 = 77, 'M'. As 45 is a multiple of 3, only the
    // last line can need zero padding.
    for (size_t at = 0; at < compressed.size(); at += 45) {
        const std::string part = compressed.substr(at, 45);
        std::string line(1, static_cast<char>(32 + part.size()));
        for (size_t i = 0; i < part.size(); i += 3) {
            const unsigned a = static_cast<unsigned char>(part[i]);
            const unsigned b = i + 1 < part.size() ? static_cast<unsigned char>(part[i + 1]) : 0u;
            const unsigned c = i + 2 < part.size() ? static_cast<unsigned char>(part[i + 2]) : 0u;
            for (unsigned v : {a >> 2, (a << 4 | b >> 4) & 63u, (b << 2 | c >> 6) & 63u, c & 63u})
                line += static_cast<char>(v == 0 ? '`' : 32 + v);
        }
        encoded.push_back(line);
    }
    encoded.push_back("`");
    encoded.push_back("end");
    std::vector<const char*> lines;
    // The pointers refer to strings inside encoded, so it must be complete by now: a later
    // push_back could move them.
    for (const std::string& line : encoded)
        lines.push_back(line.c_str());
    lines.push_back(nullptr);

    ASSERT_TRUE(BtUUDecodeToFile(lines.data(), true)) << newestGlobalMessage();
    EXPECT_EQ("hello\n", ReadFileText(scratch.dir / "hello.txt"));
    struct stat info;
    ASSERT_EQ(0, stat((scratch.dir / "hello.txt").c_str(), &info));
    // The read bits of owner, group and others must all be set.
    EXPECT_EQ(0444u, info.st_mode & 0444u);
    EXPECT_FALSE(BtUUDecodeToFile(lines.data(), true));
}

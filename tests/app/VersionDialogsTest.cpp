// Tests of the version text as "-v" prints it and of the shape of the release notes.
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/VersionDialogs.h"

namespace {

using Release = std::tuple<int, int, int>;

// The three numbers of "a.b.c"; false unless the text is exactly that.
bool parseRelease(const std::string& text, Release* release) {
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            parts[i] = parts[i] * 10 + (text[at++] - '0');
        if (at == start || (i < 2 && (at >= text.size() || text[at++] != '.')))
            return false;
    }
    *release = Release(parts[0], parts[1], parts[2]);
    return at == text.size();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(VersionDialogsTest, DashVPrintsTheVersionTextAndAnEmptyLine) {
    std::ostringstream out;
    printVersion(out);
    const std::string text = out.str();
    EXPECT_EQ(text, std::string(rigvistaVersionText()) + "\n");
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Orvik Lumarin Rigvista");
    EXPECT_EQ(lines[1], std::string("Release ") + kRigvistaRelease);
    EXPECT_EQ(lines[2], "");
    for (int i = 3; i < 7; ++i) {
        EXPECT_FALSE(lines[i].empty()) << "notice line " << i;
        // The information box wraps at 50 columns: the notice is written to fit.
        EXPECT_LE(lines[i].size(), 50u) << lines[i];
    }
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    Release release;
    EXPECT_TRUE(parseRelease(kRigvistaRelease, &release));
}

// The whole history, from the first release on, whatever its length; the Changes dialog shows
// this text whole (tests/app/ChangesDialogTest.cpp).
TEST(VersionDialogsTest, ReleaseNotesGoNewestFirstUnderHeadingsWithTheirDates) {
    const std::string notes = rigvistaReleaseNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), '\n');
    std::vector<Release> releases;
    std::string firstRelease;
    std::string lastRelease;
    std::string lastDay;
    std::string previousLine;
    int linesUnderHeading = -1;
    for (const std::string& line : linesOf(notes)) {
        SCOPED_TRACE(line);
        EXPECT_LE(line.size(), 76u);
        if (line.rfind("Release ", 0) == 0) {
            EXPECT_NE(linesUnderHeading, 0) << "a release without changes before this one";
            EXPECT_TRUE(releases.empty() || previousLine.empty()) << "no empty line before the heading";
            linesUnderHeading = 0;
            const size_t end = line.find(' ', 8);
            ASSERT_NE(end, std::string::npos);
            const std::string number = line.substr(8, end - 8);
            Release release;
            ASSERT_TRUE(parseRelease(number, &release)) << number;
            if (firstRelease.empty())
                firstRelease = number;
            else
                EXPECT_LT(release, releases.back()) << "not newest first";
            releases.push_back(release);
            lastRelease = number;
            // A run of blanks, then the date as YYYY-MM-DD.
            const size_t date = line.find_first_not_of(' ', end);
            ASSERT_NE(date, std::string::npos);
            EXPECT_GT(date - end, 1u);
            const std::string day = line.substr(date);
            ASSERT_EQ(day.size(), 10u);
            for (size_t i = 0; i < day.size(); ++i)
                EXPECT_TRUE(i == 4 || i == 7 ? day[i] == '-' : (day[i] >= '0' && day[i] <= '9')) << day;
            // The dates read as text sort as the days do.
            EXPECT_TRUE(lastDay.empty() || day <= lastDay) << "released after the release above it";
            lastDay = day;
        } else if (!line.empty()) {
            ASSERT_GE(linesUnderHeading, 0) << "text before the first heading";
            EXPECT_EQ(line[0], ' ') << "changes are indented";
            ++linesUnderHeading;
        }
        previousLine = line;
    }
    EXPECT_GT(linesUnderHeading, 0);
    EXPECT_EQ(firstRelease, kRigvistaRelease);
    EXPECT_EQ(lastRelease, "0.1.0") << "the history does not reach back to the first release";
}

}  // namespace

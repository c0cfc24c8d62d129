// BtUUDecode: decoding of uuencoded line tables, into memory or into a file.
#include "graphics/BtUUDecode.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/BtFileInfo.h"
#include "toolkit/BtFileOps.h"
#include "toolkit/BtReport.h"

// Decodes tables of uuencoded text lines, either onto the end of a byte vector or into the file
// named on the table's first line. BtUUDecodeToFile drives the rest: it takes the name from the
// first line, checks that the target is free, prepares the directory, has BtUUDecode gather all
// bytes in memory through BtUUDecodeLine, and writes them in one go. A name ending in .gz may then
// be unpacked by an external gunzip, whose result gets read permission for everybody. The steps
// run in that order, and the first failure ends the work with false.
extern char** environ;

namespace {

unsigned sixBits(char c) {
    // The mask makes a backquote count as zero just like a space: 96 - 32 = 64, and 64 & 63 = 0.
    return (static_cast<unsigned char>(c) - 32u) & 63u;
}

const char kGzSuffix[] = ".gz";

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// The third blank-separated word of the "begin" line.
std::string beginLineName(const char* line) {
    std::string words[3];
    int word = -1;
    bool inWord = false;
    for (const char* p = line; *p != '\0' && *p != '\n'; ++p) {
        const bool blank = *p == ' ' || *p == '\t';
        if (!blank && !inWord) {
            // A fourth word ends the scan before it could index past words[2]; a name with a blank
            // in it is therefore cut at the blank.
            if (++word > 2)
                break;
        }
        inWord = !blank;
        if (!blank)
            words[word] += *p;
    }
    return word >= 2 ? words[2] : std::string();
}

// Runs the program with its arguments, without a shell; true when it exits with 0.
bool run(const char* program, const std::string& argument) {
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; giving up would leave the child
    // unreaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool makeReadableByAll(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && chmod(path.c_str(), info.st_mode | 0444) == 0;
}

// Makes sure the file's directory exists and can be written, with the reason when not.
bool prepareDirectory(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info;
    if (stat(directory.c_str(), &info) != 0) {
        if (!BtMakeDirectories(BtStr(directory.c_str()))) {
            BtReportGlobalError("Unable to create %s.", directory.c_str());
            return false;
        }
        return true;
    }
    if (!S_ISDIR(info.st_mode)) {
        BtReportGlobalError("File %s is in the way.", directory.c_str());
        return false;
    }
    if (access(directory.c_str(), W_OK) != 0) {
        BtReportGlobalError("Insufficient privileges to write to %s.", directory.c_str());
        return false;
    }
    return true;
}

}  // namespace

int BtUUDecodeLine(const char* line, unsigned char* out) {
    if (line == nullptr || *line == '\0')
        return 0;
    const int n = static_cast<int>(sixBits(line[0]));
    int count = 0;
    for (const char* group = line + 1; count < n; group += 4) {
        // The tests run left to right and stop at the terminator, so nothing behind the end of a
        // short line is read.
        if (group[0] == '\0' || group[1] == '\0' || group[2] == '\0' || group[3] == '\0')
            break;
        const unsigned c0 = sixBits(group[0]);
        const unsigned c1 = sixBits(group[1]);
        const unsigned c2 = sixBits(group[2]);
        const unsigned c3 = sixBits(group[3]);
        // The line #0V%T announces 3 bytes; its characters give 16, 54, 5 and 52, which pack into
        // 67, 97 and 116, the text Cat.
        const unsigned char bytes[3] = {
            static_cast<unsigned char>(c0 << 2 | ((c1 >> 4) & 3u)),
            static_cast<unsigned char>(c1 << 4 | ((c2 >> 2) & 15u)),
            static_cast<unsigned char>(c2 << 6 | (c3 & 63u)),
        };
        // The last group may carry padding: with n = 4 the second group yields one byte and its
        // other two are dropped.
        for (int i = 0; i < 3 && count < n; ++i)
            out[count++] = bytes[i];
    }
    return count;
}

int BtUUDecode(std::vector<unsigned char>& buffer, const char* const* lines) {
    if (lines == nullptr || lines[0] == nullptr)
        return 1;
    unsigned char bytes[kBtUUMaxLineBytes];
    for (const char* const* line = lines + 1; *line != nullptr; ++line) {
        if (std::strcmp(*line, "end") == 0)
            continue;
        const int n = BtUUDecodeLine(*line, bytes);
        buffer.insert(buffer.end(), bytes, bytes + n);
    }
    return 1;
}

bool BtUUDecodeToFile(const char* const* lines, bool decompress) {
    if (lines == nullptr || lines[0] == nullptr)
        return false;
    const std::string name = beginLineName(lines[0]);
    if (name.empty())
        return false;
    const bool compressed = endsWith(name, kGzSuffix);
    const std::string plainName =
        compressed ? name.substr(0, name.size() - (sizeof kGzSuffix - 1)) : name;
    // The test is on the name without .gz, so an unpacked result from before stops the work,
    // whereas a leftover .gz file is overwritten by fopen below.
    if (BtFileExists(plainName.c_str()) != 0)
        return false;
    if (!prepareDirectory(name))
        return false;
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) {
        BtAddGlobalError(BtStr("Couldn't create ") + name.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    BtUUDecode(bytes, lines);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also reports buffered bytes that could not be flushed.
    if (std::fclose(file) != 0 || !written) {
        BtAddGlobalError(BtStr("Couldn't create ") + name.c_str());
        return false;
    }
    if (compressed && decompress) {
        if (!run("gunzip", name)) {
            BtReportGlobalError("Unable to decompress %s.", name.c_str());
            return false;
        }
        if (!makeReadableByAll(plainName)) {
            BtReportGlobalError("Unable to change file permissions.");
            return false;
        }
    }
    return true;
}

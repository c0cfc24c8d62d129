// BtStr: reading lines, words and delimited pieces from input streams.
#include "toolkit/BtStr.h"

#include <cstring>
#include <istream>
#include <locale>
#include <string>
#include <vector>

namespace {

// Lines are read in pieces of this many characters (plus a terminator).
constexpr int kReadChunkChars = 255;

}  // namespace

void BtStr::readLine(std::istream& in) {
    using Traits = std::istream::traits_type;
    std::string line;
    bool first = true;
    for (;;) {
        char chunk[kReadChunkChars + 1];
        in.get(chunk, sizeof chunk, '\n');
        const std::streamsize got = in.gcount();
        if (first && got == 0 && (in.eof() || in.bad())) {
            // The end of the input, or a hard error that would otherwise repeat forever.
            makeNull();
            return;
        }
        if (in.fail() || in.bad()) {
            in.clear();
            chunk[0] = '\0';
        }
        first = false;
        const size_t length = std::strlen(chunk);
        const int next = in.peek();
        // A carriage return is dropped only where the line ends after it, not inside a line
        // that continues past a chunk boundary.
        const bool endsHere = next == '\n' || next == '\r' || next == Traits::eof();
        size_t kept = length;
        if (endsHere && kept > 0 && chunk[kept - 1] == '\r' && next != '\r')
            --kept;
        line.append(chunk, kept);
        if (next == Traits::eof()) {
            in.clear();
            break;
        }
        if (next == '\n') {
            in.get();
            break;
        }
        if (next == '\r') {
            in.get();
            // A carriage return taken as the line end keeps its line feed from becoming an
            // empty line of its own.
            if (in.peek() == '\n')
                in.get();
            else if (in.eof())
                in.clear();
            break;
        }
    }
    *this = line.c_str();
}

void BtStr::getFrom(std::istream& in, int n, char delimiter) {
    std::vector<char> piece(n > 1 ? static_cast<size_t>(n) : 1, '\0');
    if (n >= 1)
        in.get(piece.data(), n, delimiter);
    *this = piece.data();
}

std::istream& BtStr::readWord(std::istream& in) {
    in >> std::ws;
    if (in.fail() || in.bad())
        return in;
    const std::ctype<char>& classes = std::use_facet<std::ctype<char>>(in.getloc());
    std::string word;
    for (;;) {
        const int c = in.get();
        if (c == std::istream::traits_type::eof())
            break;
        const char ch = std::istream::traits_type::to_char_type(c);
        if (classes.is(std::ctype_base::space, ch)) {
            in.unget();
            break;
        }
        word += ch;
    }
    // Collected whole and assigned once, so a long word costs no repeated reallocation.
    *this = word.c_str();
    if (length() > 0)
        in.clear();
    return in;
}

std::istream& operator>>(std::istream& in, BtStr& s) { return s.readWord(in); }

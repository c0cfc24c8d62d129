// BtFontTableGen: writes the built-in font tables, each TrueType file of the build machine
// uuencoded as a null-terminated array of text lines, into one C++ source.
//
// Usage: BtFontTableGen <output.cpp> (<table name> <style> <monospaced 0|1> <font file>)...

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Turns font files named on the command line into C++ source: one array of uuencoded string
// literals per font, then a function that picks an array by style and spacing. main reads each
// file whole, cuts it into lines of at most 45 bytes and passes each through uuencodeLine and
// literal. The table entries are collected meanwhile, because the lookup function is written after
// all arrays. Table names and styles go into the source unquoted, so they must be valid C++ there.
constexpr size_t kBytesPerLine = 45;

// The mask lets callers pass shifted values with surplus high bits. 1 gives '!' and 63 gives '_';
// zero gives a backquote instead of a blank, so no encoded line contains spaces.
char encode(unsigned value) {
    value &= 63u;
    return value == 0 ? '`' : static_cast<char>(32 + value);
}

// The first character encodes the byte count, then every three bytes become four characters: "Cat"
// gives "#0V%T". A short last group is padded with zero bytes, which the count lets a decoder
// drop.
std::string uuencodeLine(const unsigned char* bytes, size_t n) {
    std::string line(1, encode(static_cast<unsigned>(n)));
    for (size_t i = 0; i < n; i += 3) {
        const unsigned a = bytes[i];
        const unsigned b = i + 1 < n ? bytes[i + 1] : 0u;
        const unsigned c = i + 2 < n ? bytes[i + 2] : 0u;
        line += encode(a >> 2);
        line += encode((a << 4) | (b >> 4));
        line += encode((b << 2) | (c >> 6));
        line += encode(c);
    }
    return line;
}

// The line as a C++ string literal.
std::string literal(const std::string& line) {
    std::string out = "\"";
    for (char ch : line) {
        // Escaping the question mark keeps two in a row from starting a trigraph.
        if (ch == '"' || ch == '\\' || ch == '?')
            out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Table {
    std::string name;
    std::string style;
    std::string monospaced;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (argc - 2) % 4 != 0) {
        std::fprintf(stderr, "usage: %s output.cpp (name style monospaced font)...\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// Generated at build time from the font files of the build machine.\n"
           "#include \"graphics/BtEmbeddedFonts.h\"\n\nnamespace {\n\n";
    std::vector<Table> tables;
    for (int i = 2; i < argc; i += 4) {
        const std::string path = argv[i + 3];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path.c_str());
            return 1;
        }
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        tables.push_back({argv[i], argv[i + 1], argv[i + 2]});
        out << "const char* const " << argv[i] << "[] = {\n"
            << literal("begin 644 " + baseName(path)) << ",\n";
        for (size_t at = 0; at < bytes.size(); at += kBytesPerLine) {
            const size_t n = bytes.size() - at < kBytesPerLine ? bytes.size() - at : kBytesPerLine;
            out << literal(uuencodeLine(bytes.data() + at, n)) << ",\n";
        }
        out << "\"`\",\n\"end\",\nnullptr,\n};\n\n";
    }
    out << "}  // namespace\n\nconst char* const* BtEmbeddedFontTable(int style, bool monospaced) {\n";
    // The tests are written in argument order, so the first table with a given style and spacing
    // wins.
    for (const Table& t : tables) {
        out << "    if (style == " << t.style << " && monospaced == " << (t.monospaced == "1" ? "true" : "false")
            << ")\n        return " << t.name << ";\n";
    }
    out << "    return nullptr;\n}\n";
    out.close();
    // Tested after close so that a failed final flush is noticed too.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

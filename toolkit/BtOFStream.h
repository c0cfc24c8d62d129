// BtOFStream: the file output stream data files are written with.
#pragma once

#include <fstream>

/// The standard file output stream under the toolkit's name: it opens, writes and closes files
/// exactly as std::ofstream does (the destructor closes the file).
class BtOFStream : public std::basic_ofstream<char> {
public:
    using std::basic_ofstream<char>::basic_ofstream;
};

// ChunkedInput: an input stream that hands its text over a few bytes per read, like a slow file.
#pragma once

#include <algorithm>
#include <istream>
#include <streambuf>
#include <string>

/// A stream buffer over a copy of text that makes at most chunk bytes (at least 1) available per
/// refill (bytes already read can be put back), so readers meet every boundary between two reads, delimiters split across them
/// included. Embedded NUL bytes are delivered like any other byte.
class ChunkedStreamBuf : public std::streambuf {
public:
    ChunkedStreamBuf(std::string text, size_t chunk) : text(std::move(text)), chunk(std::max<size_t>(chunk, 1)) {}

protected:
    int_type underflow() override {
        if (gptr() != nullptr && gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (pos >= text.size()) {
            return traits_type::eof();
        }
        const size_t n = std::min(chunk, text.size() - pos);
        char* start = &text[pos];
        // Everything read so far stays before the read position, so putting bytes back works.
        setg(&text[0], start, start + n);
        pos += n;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string text;
    size_t chunk;
    size_t pos = 0;
};

/// An input stream reading text through a ChunkedStreamBuf.
class ChunkedInput : public std::istream {
public:
    ChunkedInput(const std::string& text, size_t chunk) : std::istream(nullptr), buffer(text, chunk) { rdbuf(&buffer); }

private:
    ChunkedStreamBuf buffer;
};

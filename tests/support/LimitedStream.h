// LimitedStream: an output stream that takes a fixed number of bytes and then fails, for testing
// how writers report a full disk.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

/// Accepts the first capacity bytes into text(); every byte after that fails the stream.
class LimitedStream : public std::ostream {
public:
    explicit LimitedStream(size_t capacity) : std::ostream(&buffer), buffer(capacity) {}

    const std::string& text() const { return buffer.accepted; }

private:
    struct Buffer : std::streambuf {
        explicit Buffer(size_t capacity) : capacity(capacity) {}
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof())) {
                return traits_type::not_eof(c);
            }
            if (accepted.size() >= capacity) {
                return traits_type::eof();
            }
            accepted.push_back(traits_type::to_char_type(c));
            return c;
        }
        size_t capacity;
        std::string accepted;
    };
    Buffer buffer;
};

// BtSStreamBuf: growth, overflow and text handling of the in-memory stream buffer.
#include "toolkit/BtSStreamBuf.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

namespace {

constexpr const char* kAllocateFailure = "\nUnable to allocate stream buffer, aborting.\n";
constexpr const char* kGrowFailure = "\nUnable to increase stream buffer size, aborting.\n";

}  // namespace

BtSStreamBuf::BtSStreamBuf(bool abortOnFailure) : abortOnFailure(abortOnFailure) {
    buffer = static_cast<char*>(std::malloc(kBlockStep));
    if (buffer != nullptr) {
        capacity = kBlockStep;
        setp(buffer, buffer + capacity);
    }
}

BtSStreamBuf::BtSStreamBuf(const char* text, bool abortOnFailure)
    : abortOnFailure(abortOnFailure) {
    // The get area only ever moves its read position; the characters are never written.
    char* start = const_cast<char*>(text != nullptr ? text : "");
    setg(start, start, start + std::strlen(start));
}

BtSStreamBuf::~BtSStreamBuf() { std::free(buffer); }

void BtSStreamBuf::abortWith(const char* message) {
    std::cerr << message << std::flush;
    std::abort();
}

bool BtSStreamBuf::reallocBuffer() {
    char* block = static_cast<char*>(std::realloc(buffer, static_cast<size_t>(capacity)));
    if (block == nullptr) {
        if (abortOnFailure)
            abortWith(kGrowFailure);
        return false;
    }
    buffer = block;
    return true;
}

bool BtSStreamBuf::grow(int ch) {
    const int32_t old = capacity;
    const int32_t written = buffer != nullptr ? static_cast<int32_t>(pptr() - pbase()) : 0;
    // A block that cannot get larger without overflowing its size counts as a failed growth.
    if (old > std::numeric_limits<int32_t>::max() - kBlockStep) {
        if (abortOnFailure)
            abortWith(kGrowFailure);
        return false;
    }
    capacity = old + kBlockStep;
    if (!reallocBuffer()) {
        capacity = old;
        return false;
    }
    // Writing goes on right after the text written so far, also when the block was not full.
    setp(buffer, buffer + capacity);
    pbump(written);
    if (ch != traits_type::eof())
        sputc(traits_type::to_char_type(ch));
    return true;
}

BtSStreamBuf::int_type BtSStreamBuf::overflow(int_type ch) {
    if (buffer == nullptr) {
        if (abortOnFailure)
            abortWith(kAllocateFailure);
        return traits_type::eof();
    }
    if (pptr() != epptr())
        return 0;
    if (!grow(ch))
        return traits_type::eof();
    return traits_type::not_eof(ch);
}

int BtSStreamBuf::sync() { return 0; }

BtSStreamBuf::int_type BtSStreamBuf::underflow() { return traits_type::eof(); }

bool BtSStreamBuf::setText(const char* text) {
    if (buffer == nullptr)
        return false;
    if (text == nullptr)
        text = "";
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        if (abortOnFailure)
            abortWith(kGrowFailure);
        return false;
    }
    if (static_cast<int32_t>(length) > capacity) {
        const int32_t old = capacity;
        capacity = static_cast<int32_t>(length);
        if (!reallocBuffer()) {
            capacity = old;
            return false;
        }
    }
    // The text may be the buffer's own content; it then fits and no reallocation moved it.
    std::memmove(buffer, text, length);
    setp(buffer, buffer + capacity);
    pbump(static_cast<int>(length));
    return true;
}

void BtSStreamBuf::dump() const {
    std::cerr << "Buffer is '";
    if (buffer != nullptr)
        std::cerr.write(buffer, pptr() - buffer);
    std::cerr << "'\n";
}

const char* BtSStreamBuf::terminatedText() {
    if (buffer == nullptr)
        return nullptr;
    if (pptr() == epptr() && !grow(traits_type::eof()))
        return nullptr;
    *pptr() = '\0';
    return buffer;
}

// BtSStreamBuf: the malloc-backed buffer under the in-memory streams, and their common base.
#pragma once

#include <cstdint>
#include <ios>
#include <streambuf>

class BtOSStream;

/// Stream buffer over one malloc block that starts at kBlockStep bytes and grows by kBlockStep
/// bytes per step, or, in input mode, over the caller's text read in place.
class BtSStreamBuf : public std::basic_streambuf<char> {
public:
    /// Bytes of the first block and of every growth step.
    static constexpr int32_t kBlockStep = 1024;

    /// Output mode: allocates the first block and makes it the put area. When that allocation
    /// fails the buffer has no block and the first write fails (see overflow).
    /// abortOnFailure is true in every stream of the system: a failed allocation then writes a
    /// message to the error stream and aborts; when false, a failed growth is reported as
    /// end-of-file to the writer and the text written so far stays intact.
    explicit BtSStreamBuf(bool abortOnFailure = true);
    /// Input mode: the get area is text up to its terminator, not copied; the text must stay
    /// unchanged for the buffer's lifetime. A null pointer reads as "". There is no block.
    explicit BtSStreamBuf(const char* text, bool abortOnFailure = true);
    BtSStreamBuf(const BtSStreamBuf&) = delete;
    BtSStreamBuf& operator=(const BtSStreamBuf&) = delete;
    /// Frees the block.
    ~BtSStreamBuf() override;

    /// Enlarges the block by kBlockStep bytes, keeping the text written so far at its start;
    /// ch, unless it is end-of-file, is stored right after that text. Writing continues after
    /// it. False only when the growth failed without abortOnFailure.
    bool grow(int ch);
    /// Reallocates the block to the current capacity. True on success; on failure aborts with
    /// "\nUnable to increase stream buffer size, aborting.\n" on the error stream when
    /// abortOnFailure is set, otherwise returns false with the block unchanged.
    bool reallocBuffer();
    /// Makes text (null reads as "") the whole content, positioned for appending; the block is
    /// enlarged to the text's length when it is shorter. Does nothing and returns false when
    /// there is no block, or when the enlargement failed without abortOnFailure.
    bool setText(const char* text);
    /// Writes "Buffer is '", the text written so far and "'\n" to the error stream.
    void dump() const;

    /// Size of the block in bytes; 0 when there is none.
    int32_t blockCapacity() const { return capacity; }
    /// True when the buffer owns a block (output mode with a successful first allocation).
    bool hasBlock() const { return buffer != nullptr; }

protected:
    /// Called by the stream when the put area is full: with no block, aborts with
    /// "\nUnable to allocate stream buffer, aborting.\n" (or returns end-of-file without
    /// abortOnFailure); with room left, returns 0 and does nothing; otherwise grows and
    /// returns ch, or end-of-file when the growth failed.
    int_type overflow(int_type ch) override;
    /// Nothing to flush: returns 0.
    int sync() override;
    /// Input comes only from the get area set at construction: always end-of-file.
    int_type underflow() override;

private:
    friend class BtOSStream;

    // Terminates the text written so far with a NUL (growing first when the block is full)
    // and returns the block's start; null when there is no block.
    const char* terminatedText();
    [[noreturn]] static void abortWith(const char* message);

    char* buffer = nullptr;
    int32_t capacity = 0;
    bool abortOnFailure = true;
};

/// Common base of the memory streams: owns the buffer and attaches the virtual basic_ios to it.
class BtSStreamBase : virtual public std::basic_ios<char> {
protected:
    BtSStreamBase() { init(&streamBuf); }
    explicit BtSStreamBase(const char* text) : streamBuf(text) { init(&streamBuf); }

    BtSStreamBuf streamBuf;
};

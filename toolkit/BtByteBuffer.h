// BtByteBuffer: a growable byte buffer that its users fill through a cursor of their own.
#pragma once

/// Storage [begin, end) owned by the buffer; empty (both null) at first. A user writes at a
/// cursor of its own (a pointer into the storage) and, whenever fewer bytes than its next item
/// needs remain before end, calls grow with that item's size, so the buffer always holds exactly
/// the bytes used so far plus the pending item.
class BtByteBuffer {
public:
    BtByteBuffer() = default;
    BtByteBuffer(const BtByteBuffer&) = delete;
    BtByteBuffer& operator=(const BtByteBuffer&) = delete;
    /// Frees the storage.
    ~BtByteBuffer();

    /// Replaces the storage by a new one of exactly (cursor - begin) + n bytes holding the bytes
    /// from begin to cursor, frees the old one and moves cursor to the same offset in the new
    /// storage. cursor must lie in [begin, end] (null for an empty buffer). False, with storage
    /// and cursor unchanged, when the new storage cannot be allocated.
    bool grow(char*& cursor, unsigned n);

    /// Start of the storage; null while empty.
    char* begin() const { return first; }
    /// End of the storage; null while empty.
    char* end() const { return last; }

private:
    char* first = nullptr;
    char* last = nullptr;
};

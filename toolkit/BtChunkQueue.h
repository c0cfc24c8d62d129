// BtChunkQueue: an append-only byte queue of fixed blocks that collects text without moving it.
#pragma once

#include <cstddef>

/// Bytes are appended into a chain of blocks of kBlockBytes data bytes each; what is collected is
/// never moved until it is copied out once with copyTo. The queue owns its blocks. A new queue
/// already holds one empty block (when that allocation fails, the first append tries again).
class BtChunkQueue {
public:
    /// Data bytes of one block.
    static constexpr size_t kBlockBytes = 1024;

    BtChunkQueue();
    BtChunkQueue(const BtChunkQueue&) = delete;
    BtChunkQueue& operator=(const BtChunkQueue&) = delete;
    /// Frees every block.
    ~BtChunkQueue();

    /// Frees every block and starts again with one empty block.
    void init();
    /// Appends one byte, chaining a new block when the last one is full. False, with nothing
    /// appended, when no memory for that block can be had.
    bool append(char c);
    /// Appends n bytes (one bulk copy per block touched). False when a needed block cannot be
    /// had; the bytes that fitted before stay appended.
    bool append(const char* bytes, size_t n);
    /// kBlockBytes for every block before the last plus the bytes used in the last; 0 without
    /// blocks.
    size_t size() const;
    /// Copies the collected bytes in order to destination, which holds at least size() bytes.
    void copyTo(char* destination) const;
    /// Frees every block; the queue then holds none until the next append.
    void clear();

private:
    struct Block {
        char data[kBlockBytes];
        Block* next;
    };

    // Chains a new empty block after the last one; false when it cannot be allocated.
    bool addBlock();

    // Where the next byte goes, inside the last block.
    char* next = nullptr;
    // End of the last block's data area.
    char* limit = nullptr;
    Block* head = nullptr;
    Block* tail = nullptr;
};

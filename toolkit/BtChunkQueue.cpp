// BtChunkQueue: an append-only byte queue of fixed blocks that collects text without moving it.
#include "toolkit/BtChunkQueue.h"

#include <cstdlib>
#include <cstring>

// The result of addBlock can be ignored: on failure next and limit both stay null, which append
// treats as a full block.
BtChunkQueue::BtChunkQueue() { addBlock(); }

BtChunkQueue::~BtChunkQueue() { clear(); }

void BtChunkQueue::init() {
    clear();
    addBlock();
}

// Members change only after the allocation succeeds, so a failure leaves the chain and cursor
// intact and a later append can retry.
bool BtChunkQueue::addBlock() {
    Block* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (block == nullptr)
        return false;
    block->next = nullptr;
    if (tail == nullptr)
        head = block;
    else
        tail->next = block;
    tail = block;
    next = block->data;
    limit = block->data + kBlockBytes;
    return true;
}

bool BtChunkQueue::append(char c) {
    // A block is chained only when a byte needs it, so exactly 1024 bytes still occupy one block,
    // with next equal to limit.
    if (next == limit && !addBlock())
        return false;
    *next++ = c;
    return true;
}

bool BtChunkQueue::append(const char* bytes, size_t n) {
    while (n > 0) {
        if (next == limit && !addBlock())
            return false;
        const size_t room = static_cast<size_t>(limit - next);
        // In a fresh queue 1500 bytes go in as 1024 and then 476, the second step after chaining a
        // block.
        const size_t step = n < room ? n : room;
        std::memcpy(next, bytes, step);
        next += step;
        bytes += step;
        n -= step;
    }
    return true;
}

size_t BtChunkQueue::size() const {
    // Without blocks tail is null, and the sum below would read through it.
    if (head == nullptr)
        return 0;
    size_t total = 0;
    for (const Block* block = head; block != tail; block = block->next)
        total += kBlockBytes;
    return total + static_cast<size_t>(next - tail->data);
}

void BtChunkQueue::copyTo(char* destination) const {
    if (head == nullptr)
        return;
    for (const Block* block = head; block != tail; block = block->next) {
        std::memcpy(destination, block->data, kBlockBytes);
        destination += kBlockBytes;
    }
    std::memcpy(destination, tail->data, static_cast<size_t>(next - tail->data));
}

void BtChunkQueue::clear() {
    Block* block = head;
    while (block != nullptr) {
        // The link is read before the free, since the block's memory is gone afterwards.
        Block* following = block->next;
        std::free(block);
        block = following;
    }
    head = tail = nullptr;
    // Equal cursors make the next append call addBlock, and the null tail makes that block the new
    // head.
    next = limit = nullptr;
}

// AllocationCounter: counts the heap allocations of the thread that asks, for a benchmark program of one source file.
//
// The allocation functions are replaced here, so exactly one translation unit of a program includes
// this header. Every heap allocation goes through them, operator new included.
#pragma once

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t n);
void __libc_free(void* p);
void* __libc_calloc(size_t count, size_t n);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);
}

namespace {

/// While set, the thread's allocations are counted in tAllocations.
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void noteAllocation() {
    if (tCounting)
        ++tAllocations;
}

} // namespace

extern "C" {
void* malloc(size_t n) noexcept {
    noteAllocation();
    return __libc_malloc(n);
}
void free(void* p) noexcept { __libc_free(p); }
void* calloc(size_t count, size_t n) noexcept {
    noteAllocation();
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) noexcept {
    noteAllocation();
    return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) noexcept {
    noteAllocation();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) noexcept {
    noteAllocation();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) noexcept {
    noteAllocation();
    void* p = __libc_memalign(alignment, n);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}
}

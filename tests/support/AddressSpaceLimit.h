// AddressSpaceLimit: running a child process out of memory by capping its address space.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
/// False under the address sanitizer, whose shadow memory does not fit an address-space limit.
constexpr bool kCanLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCanLimitAddressSpace = false;
#else
constexpr bool kCanLimitAddressSpace = true;
#endif
#else
constexpr bool kCanLimitAddressSpace = true;
#endif

/// Leaves the calling process 256 MiB of address space beyond what it has mapped already, so
/// that a block growing without end soon cannot be allocated. Meant for a child process.
void LimitAddressSpace();

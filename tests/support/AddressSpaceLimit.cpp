// AddressSpaceLimit: running a child process out of memory by capping its address space.
#include "tests/support/AddressSpaceLimit.h"

#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr unsigned long kHeadroomBytes = 256UL << 20;

}  // namespace

void LimitAddressSpace() {
    unsigned long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + kHeadroomBytes;
    setrlimit(RLIMIT_AS, &limit);
}

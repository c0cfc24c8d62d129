// BtCrashInfoStack: a fixed stack of printers that say what a program is doing when it fails.
#include "toolkit/BtCrashInfoStack.h"

#include <cstdlib>
#include <iostream>

void BtCrashInfoStack::pop() {
    if (count <= 0)
        fatal("underflow");
    --count;
}

void BtCrashInfoStack::printOn(std::ostream& out) const {
    if (count > kCapacity)
        fatal("printOn: invalid stack size");
    for (int i = 0; i < count; ++i) {
        if (entries[i].print_on_fn == nullptr)
            fatal("printOn: invalid print_on_fn");
        entries[i].print_on_fn(entries[i], out);
    }
}

void BtCrashInfoStack::fatal(const char* message) {
    std::cerr << message << "BtCrashInfoStack: " << message << '\n';
    std::cerr.flush();
    std::abort();
}

// XRoundTrips: the waits for an X reply of every library in the process, counted for the soak of
// the main window.
//
// Every reply reaches Xlib and the GL driver through libxcb, so the program defines libxcb's three
// public waits itself, counts them and hands each call on to libxcb's own (found with RTLD_NEXT).
// Exported from the executable, these definitions come before libxcb's in every library's look-up.
// Xlib waits twice for each of its replies, so a wait counts once per request waited on.
#include "bench/XRoundTrips.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

namespace {

// Only the main thread talks to the X server.
long waits = 0;
// The request waited on last.
const xcb_connection_t* lastConnection = nullptr;
uint64_t lastRequest = 0;

void count(const xcb_connection_t* c, uint64_t request) {
    // A 32-bit sequence number is compared in its low bits only.
    if (c == lastConnection && (request == lastRequest || request == (lastRequest & 0xFFFFFFFFu)))
        return;
    lastConnection = c;
    lastRequest = request;
    ++waits;
}

template <class Function>
Function libxcbOwn(const char* name) {
    void* own = dlsym(RTLD_NEXT, name);
    if (own == nullptr) {
        std::fprintf(stderr, "XRoundTrips: libxcb has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(own);
}

}  // namespace

long xRoundTrips() { return waits; }

extern "C" {

void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e) {
    static const auto own = libxcbOwn<void* (*)(xcb_connection_t*, unsigned int, xcb_generic_error_t**)>(
        "xcb_wait_for_reply");
    count(c, request);
    return own(c, request, e);
}

void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e) {
    static const auto own = libxcbOwn<void* (*)(xcb_connection_t*, uint64_t, xcb_generic_error_t**)>(
        "xcb_wait_for_reply64");
    count(c, request);
    return own(c, request, e);
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* c, xcb_void_cookie_t cookie) {
    static const auto own =
        libxcbOwn<xcb_generic_error_t* (*)(xcb_connection_t*, xcb_void_cookie_t)>("xcb_request_check");
    count(c, cookie.sequence);
    return own(c, cookie);
}

}  // extern "C"

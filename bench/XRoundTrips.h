// XRoundTrips: the waits for an X reply of every library in the process, counted for the soak of
// the main window.
#pragma once

/// The X requests this process has waited on for a reply so far: every XSync and every call of
/// Xlib, the GL driver or any other user of the connection that answers from the server.
/// Counted only in programs that link bench/XRoundTrips.cpp and export its three libxcb entry
/// points (see bench/CMakeLists.txt); elsewhere the count stays 0.
long xRoundTrips();

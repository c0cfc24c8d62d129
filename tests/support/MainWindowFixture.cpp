// MainWindowFixture: the main window built, torn down and connected (see the header).
#include "tests/support/MainWindowFixture.h"

namespace mainwintest {

// Builds a realised main window for each test and can connect it to a simulated host process. The
// configuration directory is set before the window is constructed, and the window is focused only
// after it is realised. startHost needs the window from SetUp, and connect calls it before
// starting the window so that the host's address is already known.
void MainWindowFixture::SetUp() {
    XtTest::SetUp();
    ::setenv("VESK_CONFIG_DIR", (configDir.path() + "/").c_str(), 1);
    BtGlobalExceptionHandler.clear();
    window = std::make_unique<TestedMainWindow>(&storage);
    window->setExitProc(&MainWindowFixture::recordExit, this);
    window->createMainWindowWidgets(shell(), "mainWindow");
    window->manage();
    window->installDeleteWindowHandler(shell());
    XtVaSetValues(shell(), XmNwidth, kWindowWidth, XmNheight, kWindowHeight, nullptr);
    realize();
    focus(shell());
    PumpPending();
}

void MainWindowFixture::TearDown() {
    if (window != nullptr) {
        // The timer and hosts stop while the widgets still exist, since the base TearDown comes
        // next.
        window->stopTimer();
        window->cameraSystem().resetHosts();
    }
    XtTest::TearDown();
    ::unsetenv("VESK_CONFIG_DIR");
    BtGlobalExceptionHandler.clear();
}

void MainWindowFixture::startHost(const std::vector<std::string>& options) {
    // Port 0 lets the system choose a free port, which host->port() then reports for the address.
    std::vector<std::string> all = {"--log", hostLog(), "--port", "0", "--cameras", std::to_string(kCameras)};
    all.insert(all.end(), options.begin(), options.end());
    host = std::make_unique<simhosttest::SimHostProcess>(SIMHOST_PROGRAM, all);
    window->setCommandLineHost(("127.0.0.1:" + std::to_string(host->port())).c_str());
}

bool MainWindowFixture::connect(const std::vector<std::string>& options) {
    startHost(options);
    window->start();
    return PumpUntil([&] { return window->cameraSystem().isConnected() && window->bottomPanel().cameraToggles().count() == kCameras; },
                     simhosttest::kReplySeconds);
}

}  // namespace mainwintest

// simhost: a simulated acquisition host for tests and demonstrations of the camera set-up tool.
#include <csignal>
#include <iostream>
#include <string>

#include "tools/simhost/SimOptions.h"
#include "tools/simhost/SimServer.h"

namespace {

// Parses the options, installs the signal handlers and then serves until SIGINT or SIGTERM sets
// this flag, which the server loop polls.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 0 ? argv[0] : "simhost";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, keeping the whole name.
    const std::string programName = path.substr(path.find_last_of('/') + 1);
    SimOptions options;
    std::string error;
    if (!parseSimOptions(argc, argv, options, error)) {
        std::cerr << "simhost: " << error << "\nTry " << programName << " --help.\n";
        return 2;
    }
    if (options.help) {
        std::cout << simHelpText(programName);
        return 0;
    }
    // Writing to a client that has gone then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    SimServer server(options);
    if (!server.listen(error)) {
        std::cerr << "simhost: " << error << "\n";
        return 1;
    }
    server.run(stopRequested);
    return 0;
}

// SimHostSoak: connects clients to a simulated studio over and over and watches the simulated host's memory.
//
// Usage: SimHostSoak [seconds] [simhost program]. Starts the simulated host with 8 hosts of 16
// cameras at 60 Hz on 127.0.0.1, then until the seconds (default 180) are over repeats a cycle:
// initialise the hosts, run the realtime client for a few seconds, run the live-feature client
// with images for a few seconds, disconnect. The host's resident memory is sampled every few
// seconds. Exits 1 when the least of the last samples exceeds the largest sample of the warm-up
// by more than the tolerance, when the host dies or when no cycle succeeds; 2 on bad arguments.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/SoakMeasures.h"
#include "hostclient/BhDovraLiveFeatClient.h"
#include "hostclient/BhDovraRealtimeClient.h"

namespace {

constexpr int kHosts = 8;
constexpr int kCamerasPerHost = 16;
constexpr int kRate = 60;
constexpr int kDefaultSeconds = 180;
constexpr int kMaxSeconds = 24 * 3600;
/// The seconds of each stream in a cycle, and between memory samples.
constexpr double kStreamSeconds = 3.0;
constexpr double kSampleSeconds = 5.0;
/// The samples of the warm-up give the baseline; at most this share of the run.
constexpr double kWarmUpSeconds = 60.0;
/// The samples at the end whose smallest is compared with the baseline.
constexpr size_t kEndSamples = 3;
/// How much the memory at the end may exceed the baseline.
constexpr long kToleranceKb = 2048;
constexpr double kToleranceShare = 0.05;
/// The longest wait for a host's data or its start.
constexpr double kWaitSeconds = 5.0;

/// Swallows what the clients write to the error stream.
class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
};

/// The simulated host as a child process; its ports from the lines it prints.
class Host {
public:
    bool start(const std::string& program) {
        std::vector<std::string> options = {"--rate", std::to_string(kRate)};
        for (int i = 0; i < kHosts; ++i)
            options.insert(options.end(), {"--port", "0", "--cameras", std::to_string(kCamerasPerHost)});
        int out[2];
        if (::pipe(out) != 0)
            return false;
        pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            ::dup2(out[1], 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (std::string& option : options)
                argv.push_back(&option[0]);
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        const double end = soakSeconds() + kWaitSeconds;
        while (static_cast<int>(ports.size()) < kHosts && soakSeconds() < end) {
            pollfd entry{out[0], POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0)
                continue;
            char chunk[512];
            const ssize_t got = ::read(out[0], chunk, sizeof chunk);
            if (got <= 0)
                break;
            text.append(chunk, size_t(got));
            for (size_t line; (line = text.find('\n')) != std::string::npos; text.erase(0, line + 1)) {
                const size_t colon = text.rfind(':', line);
                if (colon != std::string::npos)
                    ports.push_back(std::atoi(text.c_str() + colon + 1));
            }
        }
        ::close(out[0]);
        return static_cast<int>(ports.size()) == kHosts;
    }

    ~Host() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    bool alive() const { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

    /// VmRSS in kB; -1 when it cannot be read.
    long residentKb() const { return soakResidentKb("/proc/" + std::to_string(pid) + "/status"); }

    std::string hostText() const {
        std::string text;
        for (size_t i = 0; i < ports.size(); ++i)
            text += (i > 0 ? "," : "") + std::string("127.0.0.1:") + std::to_string(ports[i]);
        return text;
    }

private:
    pid_t pid = -1;
    std::vector<int> ports;
};

struct Sample {
    double seconds;
    long kb;
};

/// Memory samples, one whenever kSampleSeconds have passed since the last.
class Sampler {
public:
    Sampler(const Host& host, double start) : host(&host), start(start), next(start) {}

    void sampleIfDue() {
        const double now = soakSeconds();
        if (now < next)
            return;
        next = now + kSampleSeconds;
        samples.push_back(Sample{now - start, host->residentKb()});
        std::printf("%7.1f s  %8ld kB\n", samples.back().seconds, samples.back().kb);
        std::fflush(stdout);
    }

    std::vector<Sample> samples;

private:
    const Host* host;
    double start;
    double next;
};

std::string newestError(const BtExceptionHandler& status) {
    return status.top() != nullptr ? status.top()->text().cStr() : "(no reason given)";
}

bool awaitAll(BhIPHost& hosts, double seconds) {
    const double end = soakSeconds() + seconds;
    while (!hosts.allHostsHaveInput()) {
        const double left = end - soakSeconds();
        if (left <= 0)
            return false;
        std::vector<pollfd> entries;
        for (int i = 0; i < hosts.hosts.size; ++i) {
            if (hosts.hosts[i].fd >= 0)
                entries.push_back(pollfd{hosts.hosts[i].fd, POLLIN, 0});
        }
        ::poll(entries.data(), entries.size(), static_cast<int>(left * 1000) + 1);
    }
    return true;
}

/// Initialises the hosts and reads realtime frames for kStreamSeconds; the frames read, -1 on failure.
long realtimeCycle(const Host& host, Sampler& sampler) {
    BhDovraRealtimeClient client;
    client.ipHost.setHosts(host.hostText().c_str(), 4000);
    BtExceptionHandler status;
    if (!client.ipHost.initialise(status) || !client.start(status)) {
        std::printf("realtime start failed: %s\n", newestError(status).c_str());
        return -1;
    }
    BtDArray<BhAbstractDovraRealtimeClient::GlobList> globs;
    globs.resize(client.ipHost.totalCameraCount());
    class : public BhIPHost::RealtimeMessageHandlerInterface {
        void rectangularMasks(int, const BhDovraProtocol::RectangularMaskLists&) override {}
        void onlineStates(int, const BhDovraProtocol::OnlineStates&) override {}
        void settingChanged(int, int, const BtStr&, double) override {}
        void thresholdChanged(int, int, int) override {}
    } messages;
    long frames = 0;
    const double end = soakSeconds() + kStreamSeconds;
    while (soakSeconds() < end) {
        sampler.sampleIfDue();
        if (!awaitAll(client.ipHost, kWaitSeconds)) {
            std::printf("realtime: no frame within %.0f s\n", kWaitSeconds);
            client.stop();
            return -1;
        }
        BtNullable<BtTimecode> timecode;
        client.readFrame(globs, timecode, messages, status, false);
        if (status.top() != nullptr && status.top()->isError()) {
            std::printf("realtime frame failed: %s\n", newestError(status).c_str());
            client.stop();
            return -1;
        }
        ++frames;
    }
    client.stop();
    return frames;
}

/// Initialises the hosts and runs the live-feature client on camera with images for
/// kStreamSeconds; the frames completed, -1 on failure.
long liveFeatCycle(const Host& host, int camera, Sampler& sampler) {
    BhDovraLiveFeatClient client;
    client.hosts.setHosts(host.hostText().c_str(), 4000);
    BtExceptionHandler status;
    if (!client.hosts.initialise(status) || !client.start(status)) {
        std::printf("live-feature start failed: %s\n", newestError(status).c_str());
        return -1;
    }
    client.hosts.selectCamera(camera);
    client.setSendImages(1);
    class Events final : public BhAbstractDovraLiveFeatClient::LiveFeatEventHandlerInterface {
    public:
        void rectangularMasks(int, const BhDovraProtocol::RectangularMaskLists&) override {}
        void onlineStates(int, const BhDovraProtocol::OnlineStates&) override {}
        void globCounts(int, const BhDovraProtocol::GlobCounts&) override {}
        void thresholdChanged(int, int, int) override {}
        void settingChanged(int, int, const BtStr&, double) override {}
        void frameComplete(const BtNullable<BtTimecode>&) override { ++frames; }
        void unrecognisedMessage(const BtStr&) override {}
        long frames = 0;
    } events;
    const double end = soakSeconds() + kStreamSeconds;
    while (soakSeconds() < end) {
        sampler.sampleIfDue();
        std::vector<pollfd> entries;
        for (int i = 0; i < client.hosts.hosts.size; ++i)
            entries.push_back(pollfd{client.hosts.hosts[i].fd, POLLIN, 0});
        ::poll(entries.data(), entries.size(), 100);
        if (!client.poll(events, status, nullptr)) {
            std::printf("live-feature poll failed: %s\n", newestError(status).c_str());
            client.stop();
            return -1;
        }
    }
    client.setSendImages(0);
    client.stop();
    return events.frames;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = kDefaultSeconds;
    if (argc > 1) {
        char* end = nullptr;
        const long value = std::strtol(argv[1], &end, 10);
        if (*end != '\0' || value < 1 || value > kMaxSeconds) {
            std::fprintf(stderr, "usage: SimHostSoak [seconds 1..%d] [simhost program]\n", kMaxSeconds);
            return 2;
        }
        seconds = static_cast<int>(value);
    }
    const std::string program = argc > 2 ? argv[2] : SIMHOST_PROGRAM;
    std::signal(SIGPIPE, SIG_IGN);

    Host host;
    if (!host.start(program)) {
        std::printf("the simulated host did not start: %s\n", program.c_str());
        return 1;
    }
    NullBuffer null;
    std::streambuf* const errors = std::cerr.rdbuf(&null);

    std::printf("soak: %d hosts x %d cameras at %d Hz for %d s\n", kHosts, kCamerasPerHost, kRate, seconds);
    const double start = soakSeconds();
    Sampler sampler(host, start);
    int cycles = 0;
    int failures = 0;
    long realtimeFrames = 0;
    long liveFeatFrames = 0;
    while (soakSeconds() - start < seconds && host.alive()) {
        const long frames = realtimeCycle(host, sampler);
        const long live = host.alive() ? liveFeatCycle(host, 1 + cycles % (kHosts * kCamerasPerHost), sampler) : -1;
        ++cycles;
        if (frames < 0 || live < 0)
            ++failures;
        realtimeFrames += std::max(0L, frames);
        liveFeatFrames += std::max(0L, live);
    }
    sampler.sampleIfDue();
    const bool alive = host.alive();
    if (alive) {
        sampler.samples.push_back(Sample{soakSeconds() - start, host.residentKb()});
        std::printf("%7.1f s  %8ld kB\n", sampler.samples.back().seconds, sampler.samples.back().kb);
    }
    std::cerr.rdbuf(errors);

    std::printf("cycles %d (failed %d), realtime frames %ld, live-feature frames %ld\n", cycles, failures,
                realtimeFrames, liveFeatFrames);
    if (!alive) {
        std::printf("the simulated host died\n");
        return 1;
    }
    const double warmUp = std::min(kWarmUpSeconds, seconds / 3.0);
    long baseline = 0;
    for (const Sample& sample : sampler.samples) {
        if (sample.seconds <= warmUp)
            baseline = std::max(baseline, sample.kb);
    }
    // The smallest of the last samples, so that a passing peak does not count as growth.
    long last = sampler.samples.back().kb;
    for (size_t i = sampler.samples.size() > kEndSamples ? sampler.samples.size() - kEndSamples : 0;
         i < sampler.samples.size(); ++i)
        last = std::min(last, sampler.samples[i].kb);
    const long tolerance = std::max(kToleranceKb, static_cast<long>(baseline * kToleranceShare));
    std::printf("resident: largest in the first %.0f s %ld kB, at the end (least of the last %zu samples) %ld kB, growth %ld kB (tolerance %ld kB)\n",
                warmUp, baseline, kEndSamples, last, last - baseline, tolerance);
    if (cycles == failures) {
        std::printf("no cycle succeeded\n");
        return 1;
    }
    if (baseline <= 0 || last - baseline > tolerance) {
        std::printf("memory keeps growing\n");
        return 1;
    }
    return 0;
}

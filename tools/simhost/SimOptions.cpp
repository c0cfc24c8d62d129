// SimOptions: the command line of the simulated acquisition host: hosts, cameras, scene and misbehaviour.
#include "tools/simhost/SimOptions.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "hostclient/BhCameraMasksFile.h"
#include "hostclient/BhDovraWire.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// The help after its usage line.
const char* const kHelp =
    "A simulated acquisition host for tests and demonstrations. Each --port starts one simulated\n"
    "host on 127.0.0.1; the host options after it apply to that host, those before the first\n"
    "--port to every host. Without --port one host listens on port 4000. Every host prints\n"
    "\"simhost: host <n> listening on 127.0.0.1:<port>\" on standard output once it listens.\n"
    "\n"
    "Scene (shared by all hosts, which run in step):\n"
    "  --rate 30|60            frame rate and timecode rate (default 60)\n"
    "  --markers N             markers moving on smooth paths (default 5)\n"
    "  --seed N                seed of paths and reflections (default 1)\n"
    "  --log FILE              one line per command received and change made, \"<port> <what>\"\n"
    "\n"
    "Host:\n"
    "  --port P                start a host on 127.0.0.1:P (0: the system picks a port)\n"
    "  --cameras N             cameras of the host (default 4, at most 64)\n"
    "  --names A,B,...         camera names (letters, digits, '_', '-', '.'; default cam<n>)\n"
    "  --flags N               capability flags 0..7: 1 settings, 2 circular masks,\n"
    "                          4 client config (default 7)\n"
    "  --threshold V           threshold of every camera, 0..255 (default 100)\n"
    "  --thresholds V,V,...    one threshold per camera\n"
    "  --setting NAME=V[,MIN,MAX[,PRECISION]]\n"
    "                          a number setting of every camera (repeatable, at most 64)\n"
    "  --extra-settings N      N more settings of every camera, extra1..extraN, 0 in 0..1\n"
    "                          (at most 1000)\n"
    "  --name-bytes N          camera and setting names padded with U+00E9 (two bytes in\n"
    "                          UTF-8) to at least N bytes (at most 4096)\n"
    "  --name-tail HEX         camera and setting names end in these bytes, two hex digits\n"
    "                          each (any byte but 00 and 22, the double quote)\n"
    "  --region CAM:L,R,T,B    image region of camera CAM (from 1) in glob units\n"
    "  --circle CAM:X,Y,R      a circular mask of camera CAM in glob units (repeatable)\n"
    "  --rect CAM:X1,Y1,X2,Y2  a rectangular mask of camera CAM in glob units (repeatable)\n"
    "  --offline CAM           camera CAM is offline (repeatable)\n"
    "  --reflections N         static reflections per camera (default 2)\n"
    "  --image WxH             image size in pixels (default 512x440)\n"
    "  --search-seconds S      how long a camera search takes (default 0.5)\n"
    "  --masks FILE            rectangular masks from a camera-masks file, for the cameras\n"
    "                          it names\n"
    "\n"
    "Misbehaviour (frame numbers count the frames of each stream connection from 1):\n"
    "  --close-mid-frame N     send half of frame N, then close the connection\n"
    "  --stall N               send nothing more after frame N; the connection stays open\n"
    "  --pause N,MS            after frame N hold everything back for MS milliseconds (at\n"
    "                          most 60000), then send it at once\n"
    "  --flood K               send K realtime frames back to back at every frame time, as\n"
    "                          long as the client takes them\n"
    "  --flood nonstop         send realtime frames back to back with no pause at all, as\n"
    "                          fast as the client takes them\n"
    "  --goes-offline CAM:N    camera CAM goes offline at frame N; when flooding, the\n"
    "                          message rides in the middle of that frame time's frames\n"
    "  --oversized N           from frame N on, realtime frames announce 2001 globs for the\n"
    "                          first camera, and live-feature frames carry 65534 segments:\n"
    "                          the scene's, then empty ones\n"
    "  --oversized-replies     config replies announce a length of 2147483647\n"
    "  --garbage N             from frame N on, frames are replaced by 64 random bytes\n"
    "  --slow-replies MS       replies to commands go out MS milliseconds late\n"
    "  --trickle MS            every byte to a client goes out MS milliseconds after the one\n"
    "                          before it\n"
    "  --refuse NAME           refuse a command: a config command (want_cameras,\n"
    "                          get_thresholds, ...) is answered [\"error\",\"unsupported\"]; a byte\n"
    "                          command (cgc, cgt, cgs, cga, cgm, csm, R, f) closes the connection\n"
    "\n"
    "  --help                  this text\n"
    "\n"
    "One line on standard error per client connection and per error. Ctrl-C ends the program.\n";

// Accepts text only when strtod consumes it to the end, so "5x" fails. Success is judged by the
// return value alone, since value is overwritten even when the text is refused.
bool number(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a leftover value
    // from an earlier call would refuse a good number.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan"; isfinite keeps them out, so the range comparisons in the
    // callers work on ordinary numbers.
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

// Reads a decimal integer within lo to hi, both included. On failure value keeps what it held, so
// an option's default survives a refused text.
bool integer(const std::string& text, long lo, long hi, int& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The range is tested on the long, before the cast to int, so a large number cannot wrap into
    // the allowed range. All callers pass bounds that fit an int.
    if (errno != 0 || *end != '\0' || parsed < lo || parsed > hi)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Two hex digits a byte, at most kMaxSimNameBytes bytes, none of them NUL or a double quote.
bool hexBytes(const std::string& text, std::string& out) {
    // Two digits make a byte, so at most 8192 digits pass for the 4096 bytes allowed. An odd count
    // would leave the last byte half given.
    if (text.empty() || text.size() % 2 != 0 || text.size() / 2 > size_t(kMaxSimNameBytes))
        return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        // Both digits are tested before std::stoi, which would otherwise take a pair such as "+5"
        // as a number and throw on one such as "zz".
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return false;
        const char byte = static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
        if (byte == '\0' || byte == '"')
            return false;
        out.push_back(byte);
    }
    return true;
}

// Keeps empty parts, so that a stray separator shows up as a wrong count or a malformed part:
// "1,,2" gives "1", "" and "2". Empty text gives no parts at all, which callers must expect before
// they index the result.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline ends without reporting the empty part behind a final separator. Adding it here makes
    // "1,2," three parts, so numbers() refuses it where two values are wanted.
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

// Needs exactly count parts, each a full number. After a true return values holds count entries,
// so hostOption can index them without another check.
bool numbers(const std::string& text, size_t count, std::vector<double>& values) {
    const std::vector<std::string> parts = split(text, ',');
    if (parts.size() != count)
        return false;
    values.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!number(parts[i], values[i]))
            return false;
    }
    return true;
}

bool validName(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        // The cast matters because isalnum is undefined for negative values, which bytes above
        // 0x7f have where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

/// "CAM:rest" with CAM from 1 to kMaxSimCameras, as an index from 0.
bool cameraValue(const std::string& text, int& camera, std::string& rest) {
    // The first colon divides the text: "3:10,20,30" yields camera 2 and rest "10,20,30". Only the
    // general limit of 64 is tested here, as --cameras may still follow on the command line;
    // camerasInRange compares with the host's real count.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || !integer(text.substr(0, colon), 1, kMaxSimCameras, camera))
        return false;
    --camera;
    rest = text.substr(colon + 1);
    return true;
}

// Reads NAME=V with an optional range and precision: "gain=5,0,10,2" sets value 5, minimum 0,
// maximum 10 and precision 2. Parts left out keep the defaults of SimSetting, so out should be a
// fresh object.
bool setting(const std::string& text, SimSetting& out) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    out.name = text.substr(0, equals);
    const std::vector<std::string> parts = split(text.substr(equals + 1), ',');
    // Two parts would be a minimum without a maximum, so that count is refused. "NAME=" splits
    // into no parts and is refused here too, which makes the access to parts[0] below valid.
    if (!validName(out.name) || (parts.size() != 1 && parts.size() != 3 && parts.size() != 4))
        return false;
    if (!number(parts[0], out.value))
        return false;
    // The value itself must lie within its range, bounds included. This also refuses a minimum
    // above the maximum, since no value fits between them.
    if (parts.size() >= 3 && (!number(parts[1], out.minimum) || !number(parts[2], out.maximum) ||
                              out.minimum > out.value || out.value > out.maximum))
        return false;
    return parts.size() < 4 || integer(parts[3], 0, 10, out.precision);
}

/// Applies one host option; false when it is malformed.
bool hostOption(const std::string& name, const std::string& value, SimHostOptions& host, bool& known) {
    // Stays true for every name matched below, so the caller can tell a malformed value from an
    // option that does not exist; both return false.
    known = true;
    std::vector<double> values;
    int camera = 0;
    std::string rest;
    if (name == "--cameras")
        return integer(value, 1, kMaxSimCameras, host.cameras);
    if (name == "--names") {
        // The list replaces an earlier one, including names copied from the defaults. Whether its
        // length fits the host is settled in camerasInRange, once --cameras is final.
        host.names = split(value, ',');
        for (const std::string& each : host.names) {
            if (!validName(each))
                return false;
        }
        return !host.names.empty() && host.names.size() <= size_t(kMaxSimCameras);
    }
    if (name == "--flags")
        return integer(value, 0, 7, host.flags);
    if (name == "--threshold") {
        // Shrinks the list to one entry, which stands for every camera. It must exist before
        // integer() writes into element 0, and it drops any earlier --thresholds list.
        host.thresholds.assign(1, 0);
        return integer(value, BhDovraProtocol::kMinThreshold, BhDovraProtocol::kMaxThreshold, host.thresholds[0]);
    }
    if (name == "--thresholds") {
        const std::vector<std::string> parts = split(value, ',');
        // Sized before the loop so that each parsed part has an element to go into. An empty part,
        // as in "100,,50", fails in integer().
        host.thresholds.assign(parts.size(), 0);
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!integer(parts[i], BhDovraProtocol::kMinThreshold, BhDovraProtocol::kMaxThreshold,
                         host.thresholds[i]))
                return false;
        }
        return !parts.empty() && parts.size() <= size_t(kMaxSimCameras);
    }
    if (name == "--setting") {
        SimSetting parsed;
        // The limit counts the settings already in host, including those copied from the options
        // before the first --port.
        if (!setting(value, parsed) || host.settings.size() >= size_t(kMaxSimSettings))
            return false;
        host.settings.push_back(parsed);
        return true;
    }
    if (name == "--extra-settings")
        return integer(value, 0, kMaxSimExtraSettings, host.extraSettings);
    if (name == "--name-bytes")
        return integer(value, 0, kMaxSimNameBytes, host.nameBytes);
    if (name == "--name-tail")
        return hexBytes(value, host.nameTail);
    if (name == "--region") {
        if (!cameraValue(value, camera, rest) || !numbers(rest, 4, values))
            return false;
        // Assigning through the map's index makes the last --region of a camera win. Circles and
        // rectangles go into multimaps instead, where repeated options add up.
        host.regions[camera] = BtGlobImageRegion(float(values[0]), float(values[1]), float(values[2]), float(values[3]));
        return true;
    }
    if (name == "--circle") {
        if (!cameraValue(value, camera, rest) || !numbers(rest, 3, values) || values[2] < 0)
            return false;
        host.circles.emplace(camera, BhCircularMask{float(values[0]), float(values[1]), float(values[2])});
        return true;
    }
    if (name == "--rect") {
        // The corners must come in order, left to right and in the second coordinate likewise.
        // Equal coordinates pass, so a rectangle without width or height is accepted.
        if (!cameraValue(value, camera, rest) || !numbers(rest, 4, values) || values[0] > values[2] ||
            values[1] > values[3])
            return false;
        host.rectangles.emplace(camera, BhRectangularMask{float(values[0]), float(values[1]), float(values[2]),
                                                          float(values[3])});
        return true;
    }
    if (name == "--offline") {
        if (!integer(value, 1, kMaxSimCameras, camera))
            return false;
        host.offline.insert(camera - 1);
        return true;
    }
    if (name == "--reflections")
        return integer(value, 0, kMaxSimReflections, host.reflections);
    if (name == "--image") {
        const size_t x = value.find('x');
        // The first 'x' divides the two sides: "512x440" gives width 512 and height 440. Each side
        // must be from 16 to kMaxSimImageSide.
        return x != std::string::npos && integer(value.substr(0, x), 16, kMaxSimImageSide, host.imageWidth) &&
               integer(value.substr(x + 1), 16, kMaxSimImageSide, host.imageHeight);
    }
    if (name == "--search-seconds") {
        double seconds = 0;
        if (!number(value, seconds) || seconds < 0 || seconds > 3600)
            return false;
        host.searchSeconds = seconds;
        return true;
    }
    if (name == "--masks") {
        host.masksFile = value;
        return !value.empty();
    }
    if (name == "--close-mid-frame")
        return integer(value, 1, 1 << 30, host.closeMidFrame);
    // Zero is allowed here and for --pause, because "after frame 0" lies before a stream's first
    // frame. Options that act on frame N itself start at 1.
    if (name == "--stall")
        return integer(value, 0, 1 << 30, host.stallFrame);
    if (name == "--pause") {
        const std::vector<std::string> parts = split(value, ',');
        return parts.size() == 2 && integer(parts[0], 0, 1 << 30, host.pauseFrame) &&
               integer(parts[1], 1, 60000, host.pauseMs);
    }
    if (name == "--flood") {
        // Set anew by each --flood, so a later count switches nonstop mode off again. With
        // "nonstop" the count is not parsed and floodFrames keeps its value.
        host.floodNonstop = value == "nonstop";
        return host.floodNonstop || integer(value, 1, 1000, host.floodFrames);
    }
    if (name == "--goes-offline") {
        // The camera is stored only after both halves have parsed. goesOfflineCamera is -1 until
        // then, which camerasInRange accepts as no camera.
        if (!cameraValue(value, camera, rest) || !integer(rest, 1, 1 << 30, host.goesOfflineFrame))
            return false;
        host.goesOfflineCamera = camera;
        return true;
    }
    if (name == "--oversized")
        return integer(value, 1, 1 << 30, host.oversizedFrame);
    if (name == "--garbage")
        return integer(value, 1, 1 << 30, host.garbageFrame);
    if (name == "--slow-replies")
        return integer(value, 0, 600000, host.slowRepliesMs);
    if (name == "--trickle")
        return integer(value, 1, 60000, host.trickleMs);
    if (name == "--refuse") {
        host.refused.insert(value);
        return !value.empty();
    }
    known = false;
    return false;
}

/// Whether every per-camera option names a camera the host has.
bool camerasInRange(const SimHostOptions& host, std::string& error) {
    // Called once the whole command line is read, so --cameras may stand after the options that
    // depend on it. Indices count from 0: with 4 cameras index 3 passes and index 4 fails.
    // Defaults copied to several hosts must fit each of them.
    const int count = host.cameras;
    // An empty list is fine because default names are filled in afterwards; a given list must name
    // every camera, neither fewer nor more.
    bool ok = host.names.empty() || int(host.names.size()) == count;
    ok = ok && (host.thresholds.size() == 1 || int(host.thresholds.size()) == count);
    for (const auto& entry : host.regions)
        ok = ok && entry.first < count;
    for (const auto& entry : host.circles)
        ok = ok && entry.first < count;
    for (const auto& entry : host.rectangles)
        ok = ok && entry.first < count;
    for (int camera : host.offline)
        ok = ok && camera < count;
    ok = ok && host.goesOfflineCamera < count;
    if (!ok)
        error = "a camera option does not match the host's " + std::to_string(count) + " cameras";
    return ok;
}

/// The text of the error that came onto handler since before, or "".
std::string errorSince(const BtExceptionHandler& handler, const BtExceptionHandler::Message* before) {
    // The handler's top message is read only when an error has been added since before. A null
    // before is used for a new handler, which has no earlier message to exclude.
    return handler.errorAddedSince(before) ? handler.top()->text().cStr() : "";
}

/// Adds the rectangular masks of the cameras that the host's masks file names.
bool loadMasks(SimHostOptions& host, std::string& error) {
    // Matches by camera name, so host.names must already be complete, default names included.
    // Masks are added to those from --rect, and cameras in the file that the host lacks are passed
    // over.
    BtDArray<BhCameraMasksData::Camera> cameras;
    BtExceptionHandler handler;
    // The reader reports some problems on the process-wide handler.
    const BtExceptionHandler::Message* globalBefore = BtGlobalExceptionHandler.top();
    BhReadCameraMasksFile(cameras, host.masksFile.c_str(), handler);
    std::string problem = errorSince(handler, nullptr);
    // The local handler goes first. The global one is asked only about messages newer than
    // globalBefore, so an older error is not blamed on this file.
    if (problem.empty())
        problem = errorSince(BtGlobalExceptionHandler, globalBefore);
    if (!problem.empty()) {
        error = "masks file " + host.masksFile + ": " + problem;
        return false;
    }
    for (int i = 0; i < cameras.size; ++i) {
        for (size_t camera = 0; camera < host.names.size(); ++camera) {
            // An unnamed camera matches nothing. The null test stands first so that the name
            // comparison is not reached for it. There is no break after a match: host cameras that
            // share a name each get the masks.
            if (cameras[i].name.isNull() || host.names[camera] != cameras[i].name.cStr())
                continue;
            for (int m = 0; m < cameras[i].rectangularMasks.size; ++m)
                host.rectangles.emplace(static_cast<int>(camera), cameras[i].rectangularMasks[m]);
        }
    }
    return true;
}

}  // namespace

bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
    // Collects host options until the first --port. Each --port then copies it, and later host
    // options go to the newest host alone, so an option given between two ports does not reach the
    // second one.
    SimHostOptions defaults;
    bool anyPort = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            // Returns at once, with the remaining arguments unread and possibly no host in the
            // list. The caller has to look at help before it uses anything else.
            options.help = true;
            return true;
        }
        // Handled before the test for a missing value because this option takes none; below it,
        // the next argument would be consumed as its value.
        if (name == "--oversized-replies") {
            (anyPort ? options.hosts.back() : defaults).oversizedReplies = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + name;
            return false;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (name == "--rate") {
            // The text comparison is what limits the rate to two values, since the range 30 to 60
            // alone would let 45 through. integer() then just converts.
            ok = (value == "30" || value == "60") && integer(value, 30, 60, options.rate);
        } else if (name == "--markers") {
            ok = integer(value, 0, kMaxSimMarkers, options.markers);
        } else if (name == "--seed") {
            int seed = 0;
            ok = integer(value, 0, 1 << 30, seed);
            options.seed = static_cast<unsigned>(seed);
        } else if (name == "--log") {
            options.logFile = value;
            ok = !value.empty();
        } else if (name == "--port") {
            SimHostOptions host = defaults;
            // The count is tested before the host is added, so a list that already holds 16 hosts
            // refuses another. A refused host is still appended, but parsing then ends with false.
            ok = integer(value, 0, 65535, host.port) && options.hosts.size() < size_t(kMaxSimHosts);
            options.hosts.push_back(host);
            anyPort = true;
        } else {
            bool known = false;
            // The target is looked up afresh for each option, because adding a host can move the
            // vector's elements and leave a kept reference dangling.
            ok = hostOption(name, value, anyPort ? options.hosts.back() : defaults, known);
            // Tested before ok, which is false for an unknown option as well and would give the
            // message about an invalid value.
            if (!known) {
                error = "unknown option " + name;
                return false;
            }
        }
        if (!ok) {
            error = "invalid value '" + value + "' for " + name;
            return false;
        }
    }
    // Without --port the collected defaults become the single host, with port 4000 from
    // SimHostOptions.
    if (!anyPort)
        options.hosts.push_back(defaults);
    int first = 0;
    for (SimHostOptions& host : options.hosts) {
        if (!camerasInRange(host, error))
            return false;
        // Fills names only for a host without --names, since camerasInRange has just required a
        // given list to be complete. With two unnamed hosts of 4 and 2 cameras, first is 0 and
        // then 4, so the second host gets cam5 and cam6.
        for (int i = static_cast<int>(host.names.size()); i < host.cameras; ++i)
            host.names.push_back("cam" + std::to_string(first + i + 1));
        // Advances for hosts with their own names too, so a default number reflects the camera's
        // place among the cameras of all hosts.
        first += host.cameras;
        // Has to follow the naming above, or a masks file that refers to default names such as
        // cam1 would match no camera.
        if (!host.masksFile.empty() && !loadMasks(host, error))
            return false;
    }
    return true;
}

std::string simHelpText(const std::string& programName) {
    return "Usage: " + programName + " [options]\n" + kHelp;
}

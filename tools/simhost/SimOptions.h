// SimOptions: the command line of the simulated acquisition host: hosts, cameras, scene and misbehaviour.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "hostclient/BhCircularMask.h"
#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtGlobImageRegion.h"

/// The largest numbers of hosts, cameras per host, markers and reflections the options accept.
/// Markers and reflections together stay within the 2000 globs a camera may report in a frame.
constexpr int kMaxSimHosts = 16;
constexpr int kMaxSimCameras = 64;
constexpr int kMaxSimMarkers = 1950;
constexpr int kMaxSimReflections = 50;
constexpr int kMaxSimImageSide = 2048;
/// The most --setting options of a host, --extra-settings and --name-bytes.
constexpr int kMaxSimSettings = 64;
constexpr int kMaxSimExtraSettings = 1000;
constexpr int kMaxSimNameBytes = 4096;

/// A number setting that every camera of a host offers.
struct SimSetting {
    std::string name;
    double value = 0;
    double minimum = -1e300;
    double maximum = 1e300;
    int precision = 0;
};

/// One simulated host. Camera numbers in the maps are indices from 0.
struct SimHostOptions {
    /// 0 lets the system choose.
    int port = 4000;
    int cameras = 4;
    /// One per camera once parsed; cameras not named are "cam<n>", numbered on from the cameras
    /// of the hosts before.
    std::vector<std::string> names;
    int flags = 7;
    /// One value for every camera, or one per camera.
    std::vector<int> thresholds = {100};
    std::vector<SimSetting> settings;
    /// More number settings of every camera after those: "extra<n>" from 1, 0 within 0 to 1.
    int extraSettings = 0;
    /// Camera and setting names are padded with U+00E9 (two bytes in UTF-8) to at least this many
    /// bytes; 0 leaves them as they are.
    int nameBytes = 0;
    /// Bytes that end every camera and setting name, after the padding: any byte but NUL and the
    /// double quote, so that names can hold controls and bytes that are not UTF-8.
    std::string nameTail;
    std::map<int, BtGlobImageRegion> regions;
    std::multimap<int, BhCircularMask> circles;
    std::multimap<int, BhRectangularMask> rectangles;
    std::set<int> offline;
    int reflections = 2;
    int imageWidth = 512;
    int imageHeight = 440;
    double searchSeconds = 0.5;
    /// A camera-masks file whose cameras' rectangular masks are added to the cameras of the same
    /// name.
    std::string masksFile;

    /// Misbehaviour; a frame number counts the frames of one stream connection from 1, -1 is off.
    int closeMidFrame = -1;
    int stallFrame = -1;
    /// After frame pauseFrame everything to the client is held back for pauseMs milliseconds,
    /// then sent at once, as a short network stall does; -1 is off.
    int pauseFrame = -1;
    int pauseMs = 0;
    /// Realtime frames sent back to back at every frame time; 1 is the normal stream.
    int floodFrames = 1;
    /// Realtime frames are sent back to back with no pause at all, as fast as the client takes them.
    bool floodNonstop = false;
    /// Camera goesOfflineCamera goes offline at frame goesOfflineFrame, in the middle of that frame
    /// time's frames when flooding; -1 is off.
    int goesOfflineCamera = -1;
    int goesOfflineFrame = -1;
    int oversizedFrame = -1;
    int garbageFrame = -1;
    bool oversizedReplies = false;
    int slowRepliesMs = 0;
    /// Every byte to a client goes out this many milliseconds after the one before; 0 is off.
    int trickleMs = 0;
    std::set<std::string> refused;
};

struct SimOptions {
    int rate = 60;
    unsigned seed = 1;
    int markers = 5;
    /// A file that gets one line for every command a host receives and every change it makes;
    /// none when empty.
    std::string logFile;
    std::vector<SimHostOptions> hosts;
    bool help = false;
};

/// Reads the command line. Host options before the first --port are the defaults of every host;
/// without --port there is one host on port 4000. False with the reason in error for an unknown
/// option, a missing or malformed value, a value out of range, or a masks file that cannot be
/// read.
bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

/// The text of --help, its usage line naming the program as it was started (simhost in the build
/// tree, rigvista-simhost where it is installed).
std::string simHelpText(const std::string& programName);

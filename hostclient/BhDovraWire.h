// BhDovraWire: the camera-server protocol's vocabulary: command bytes and their layouts, record sizes, limits, flags, handshake bytes and command names.
#pragma once

#include <cstddef>

/// Every byte value, size and name that client, server half and simulated host share is defined
/// here once; the code that reads or writes a field refers to these names. Numbers on the wire are
/// big-endian; "u16" is an unsigned 16-bit field, "i32" a signed 32-bit one.
namespace BhDovraProtocol {

// Byte commands of a host's main connection (client to host, while no stream runs).

/// The argument layout that follows a byte command's letters.
enum ByteCommandLayout {
    /// Nothing follows.
    kNoArguments = 0,
    /// u16 camera index within the host.
    kCameraArgument = 1,
    /// u16 camera index within the host, u16 value.
    kCameraValueArguments = 2,
    /// i32 length, then that many bytes.
    kLengthPrefixedArgument = 3
};

/// The byte commands: X(Name, letters, argument layout, what the host answers). The letters are
/// sent first, one write each; a host tells them apart by their first byte and, for 'c', by the
/// next two ("cg?" and "csm" against a camera index).
#define BH_DOVRA_BYTE_COMMANDS(X)                                                                         \
    X(SelectCamera, "c", kCameraArgument, "nothing; 0xFFFF selects no camera of this host")               \
    X(SetThreshold, "t", kCameraValueArguments, "nothing")                                                \
    X(CameraCount, "cgc", kNoArguments, "u16 camera count, u16 capability flags")                        \
    X(Thresholds, "cgt", kNoArguments, "u16 camera count, then one u16 threshold per camera")             \
    X(Aspect, "cga", kNoArguments, "two u16 values in kAspectUnits")                                      \
    X(LegacySettings, "cgs", kNoArguments, "i32 length, then the camera-settings JSON text")              \
    X(GetCircularMasks, "cgm", kNoArguments, "i32 length, then a circular-mask block")                   \
    X(SetCircularMasks, "csm", kLengthPrefixedArgument, "nothing")                                       \
    X(ConfigCommand, "C", kLengthPrefixedArgument, "i32 length, then the JSON reply text")                \
    X(StartRealtime, "R", kNoArguments, "the realtime start handshake, then the realtime stream")          \
    X(StartLiveFeat, "f", kNoArguments, "the live-feature stream")

/// Each command's letters as kNameCommand, e.g. kCameraCountCommand = "cgc".
#define BH_DOVRA_COMMAND_TEXT(name, letters, layout, reply) constexpr char k##name##Command[] = letters;
BH_DOVRA_BYTE_COMMANDS(BH_DOVRA_COMMAND_TEXT)
#undef BH_DOVRA_COMMAND_TEXT

/// The one-letter commands as bytes.
constexpr unsigned char kSelectCameraByte = 'c';
constexpr unsigned char kSetThresholdByte = 't';
constexpr unsigned char kConfigCommandByte = 'C';
constexpr unsigned char kStartRealtimeByte = 'R';
constexpr unsigned char kStartLiveFeatByte = 'f';
/// The second letter of every "get" command ("cg?").
constexpr unsigned char kGetCommandLetter = 'g';

/// Bytes of the commands with fixed arguments, letters included.
constexpr int kSelectCameraBytes = 3;
constexpr int kSetThresholdBytes = 5;
/// The letters of the three-letter commands.
constexpr int kLetterCommandBytes = 3;
/// Bytes of an i32 length field.
constexpr int kLengthBytes = 4;

/// The camera index that tells a host that the selected camera is not one of its own.
constexpr int kNoCameraIndex = 0xFFFF;
/// Thresholds are 8-bit: a camera takes kMinThreshold to kMaxThreshold, and a host refuses values
/// from kThresholdLimit up.
constexpr int kMinThreshold = 0;
constexpr int kMaxThreshold = 255;
constexpr int kThresholdLimit = kMaxThreshold + 1;
/// The aspect reply gives each value times this.
constexpr int kAspectUnits = 256;
/// The camera-count reply: u16 count, u16 flags.
constexpr int kCameraCountReplyBytes = 4;

/// Capability flags of the camera-count reply.
constexpr int kAnswersSettings = 1;
constexpr int kSupportsCircularMasks = 2;
constexpr int kSpeaksConfigProtocol = 4;

// Framed texts.

/// A client-config command ('C') or an in-stream message ('m'): the byte, i32 length, the text.
constexpr unsigned char kCommandPrefix = kConfigCommandByte;
constexpr unsigned char kMessagePrefix = 'm';

// The realtime stream.

/// After 'R' the client sends its options: kCompactOption (only a server reads it; the client
/// never asks for compact globs), kTimecodeWantedByte, then the rate byte.
constexpr unsigned char kCompactOption = 'f';
constexpr unsigned char kTimecodeWantedByte = 't';
constexpr unsigned char kRate30Byte = '0';
constexpr unsigned char kRate60Byte = '1';
/// With a timecode wanted, each host asks kTimecodeQuestion; the client answers kSupplyTimecodeByte
/// to the one host that is to send the timecode and kNoTimecodeByte to the others.
constexpr unsigned char kTimecodeQuestion = 't';
constexpr unsigned char kSupplyTimecodeByte = '1';
constexpr unsigned char kNoTimecodeByte = '0';
/// A host that is ready sends kReadyByte, one that gives up kAbortByte; then the client sends
/// kGoAheadByte to every host and the frames begin.
constexpr unsigned char kReadyByte = 'r';
constexpr unsigned char kAbortByte = 'a';
constexpr unsigned char kGoAheadByte = 0x67;

/// A host that carries in-stream messages begins every frame with 'f' and a u32 count of the
/// frame's bytes; messages ('m') may stand before it.
constexpr unsigned char kFramePrefix = 'f';
constexpr int kFramePrefixBytes = 5;
/// The timecode host's frames then carry the timecode: kTimecodeTag and four bytes (hours,
/// minutes, seconds, frames; hours kNoTimecodeHours for none).
constexpr unsigned char kTimecodeTag = 't';
constexpr int kTimecodeBytes = 5;
constexpr unsigned char kNoTimecodeHours = 255;

/// Per camera a u16 glob count, then the globs: full records (x and y as IEEE-754 floats, a u16
/// value) or, on request, compact ones (x and y as u16 in 1/kCompactGlobScale units).
constexpr int kMaxGlobsPerCamera = 2000;
constexpr int kFullGlobBytes = 10;
constexpr int kCompactGlobBytes = 4;
constexpr float kCompactGlobScale = 128.0f;
/// Bytes of a camera's glob count.
constexpr int kGlobCountBytes = 2;

// The live-feature stream.

/// The client selects a camera ('c', u16 index or kNoCameraIndex), sets thresholds ('t'), turns
/// images on and off and acknowledges them ('i' and kImagesOff, kImagesOn or kImageAcknowledged)
/// and sends messages ('m').
constexpr unsigned char kImagesCommandByte = 'i';
constexpr int kImagesCommandBytes = 2;
constexpr int kImagesOff = 0;
constexpr int kImagesOn = 1;
constexpr int kImageAcknowledged = 2;

/// A frame begins with kLiveFeatHeaderMark and a byte count of header parts, each a tag and four
/// bytes: timecode ('t'), image ('i', u16 width, u16 height, the pixels after the header) and
/// message ('m', i32 length, the text after it); then a u16 segment count and the segments (u16
/// row, column and length each).
constexpr int kLiveFeatHeaderMark = 0xFFFF;
constexpr unsigned char kHeaderTimecodeTag = kTimecodeTag;
constexpr unsigned char kHeaderImageTag = 'i';
constexpr unsigned char kHeaderMessageTag = kMessagePrefix;
constexpr int kHeaderPartBytes = 5;
constexpr int kSegmentBytes = 6;

// Circular-mask blocks (cgm, csm): u16 camera count, then per camera its circles ('c' and x, y,
// radius as IEEE-754 floats) and '$'.

constexpr unsigned char kCircleRecordTag = 'c';
constexpr unsigned char kCameraEndTag = '$';
constexpr int kCircleBytes = 12;

// Client-config commands: JSON strings, or arrays led by one of these names.

#define BH_DOVRA_CONFIG_COMMANDS(X)                                                                       \
    X(EnableRealtimeMessages, "enable_realtime_messages")                                                 \
    X(EnableLiveFeatMessages, "enable_livefeat_messages")                                                 \
    X(CheckRealtimeWantCameras, "check_realtime_want_cameras")                                            \
    X(CheckAcquireWantCameras, "check_acquire_want_cameras")                                              \
    X(CheckConfigWantCameras, "check_config_want_cameras")                                                \
    X(CheckWantCameras, "check_want_cameras")                                                             \
    X(WantCameras, "want_cameras")                                                                        \
    X(GetThresholds, "get_thresholds")                                                                    \
    X(GetCameraSettings, "get_camera_settings")                                                           \
    X(ChangeSetting, "change_setting")                                                                    \
    X(FindAvailableCameras, "find_available_cameras")                                                     \
    X(ChangeDefaultCameras, "change_default_cameras")

/// Each name as kNameName, e.g. kWantCamerasName = "want_cameras".
#define BH_DOVRA_CONFIG_NAME(name, text) constexpr char k##name##Name[] = text;
BH_DOVRA_CONFIG_COMMANDS(BH_DOVRA_CONFIG_NAME)
#undef BH_DOVRA_CONFIG_NAME

/// The words of the replies: "ok", ["result",...], ["status","searching"] while a camera search
/// runs, and ["error","<reason>"].
constexpr char kOkReplyWord[] = "ok";
constexpr char kResultReplyWord[] = "result";
constexpr char kStatusReplyWord[] = "status";
constexpr char kSearchingStatus[] = "searching";
constexpr char kErrorReplyWord[] = "error";
/// The reasons of error replies that the client tells apart.
constexpr char kUnsupportedReason[] = "unsupported";
constexpr char kBadCommandReason[] = "bad_command";
constexpr char kUnknownCommandReason[] = "unknown_command";
constexpr char kNoWantedCamerasReason[] = "no_wanted_cameras";

}  // namespace BhDovraProtocol

// BhDovraByteCommandServer: a host's main connection before a stream starts: its byte commands told apart and carried out.
#pragma once

#include <cstddef>
#include <string>

#include "hostclient/BhCircularMask.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/server/BhDovraServerConfig.h"
#include "toolkit/BtDArray.h"

namespace BhDovraProtocol {

/// One enumerator per byte command of BH_DOVRA_BYTE_COMMANDS (kCameraCountByteCommand for
/// CameraCount, ...), then kUnknownByteCommand.
enum ByteCommand {
#define BH_DOVRA_COMMAND_ENUMERATOR(name, letters, layout, reply) k##name##ByteCommand,
    BH_DOVRA_BYTE_COMMANDS(BH_DOVRA_COMMAND_ENUMERATOR)
#undef BH_DOVRA_COMMAND_ENUMERATOR
        kUnknownByteCommand
};

/// The command at the front of the size bytes at data, told apart by its letters: 'c' followed by
/// "g" or "sm" is a three-letter command (kUnknownByteCommand when no row has its letters), any
/// other 'c' a camera selection. needed becomes the bytes the command takes, letters and
/// arguments (length-prefixed arguments counted with their length field only), or 0 while the
/// letters are not all there (the result is then kUnknownByteCommand); an unknown byte takes 1.
ByteCommand identifyByteCommand(const unsigned char* data, size_t size, size_t& needed);

/// The letters of the command ("cgc", "R"); "" for kUnknownByteCommand.
const char* byteCommandLetters(ByteCommand command);
/// The arguments that follow the command's letters; kNoArguments for kUnknownByteCommand.
ByteCommandLayout byteCommandLayout(ByteCommand command);

/// What the byte commands need of the host beyond its AbstractConfig.
class ByteCommandHostInterface {
public:
    /// The flags of the camera-count reply (kAnswersSettings, kSupportsCircularMasks,
    /// kSpeaksConfigProtocol), which also decide whether cgs, cgm and csm, and client-config
    /// commands, are served.
    virtual int capabilityFlags() = 0;
    /// The two aspect values of cga.
    virtual void aspect(double& first, double& second) = 0;
    /// The circular masks of the cameras (server indices), one list per camera in their order.
    virtual BtDArray<BtDArray<BhCircularMask> > circularMasks(const BtDArray<int>& cameras) = 0;
    /// Replaces the circular masks of the cameras by lists (one per camera); false when the host
    /// refuses them (nothing changed), with its reason.
    virtual bool setCircularMasks(const BtDArray<int>& cameras, const BtDArray<BtDArray<BhCircularMask> >& lists,
                                  std::string& reason) = 0;

protected:
    ~ByteCommandHostInterface() = default;
};

/// Where the byte commands of one connection lead.
class ByteCommandConnectionInterface {
public:
    /// The client's cameras (server indices) in the client's order.
    virtual const BtDArray<int>& cameras() = 0;
    /// Bytes to send to the client in answer.
    virtual void reply(const std::string& bytes) = 0;
    /// 'c': the client's camera position selected, -1 for none.
    virtual void selectCamera(int position) = 0;
    /// 'C': the text of a client-config command, for handleConfigCommand and the reply.
    virtual void configCommand(const std::string& text) = 0;
    /// 'R' or 'f': the stream of that command begins with the next byte.
    virtual void startStream(ByteCommand command) = 0;
    /// Something the host ignores, for its log.
    virtual void note(const std::string& text) = 0;
    /// The client asked for what the host does not serve; the connection is to end.
    virtual void fail(const std::string& reason) = 0;

protected:
    ~ByteCommandConnectionInterface() = default;
};

/// Carries out the one whole command in [begin, end) (as inputCommandLength frames it):
/// - 'c': selectCamera (kNoCameraIndex selects none); 't': the threshold of the client's camera
///   (a camera the client does not have, or a value from kThresholdLimit up, is noted and
///   dropped);
/// - cgc: u16 camera count and u16 capability flags; cgt: u16 count and the thresholds; cga: the
///   aspect values in kAspectUnits; cgs (with kAnswersSettings): i32 length and the settings array
///   of the client's cameras; cgm (with kSupportsCircularMasks): i32 length and the mask block;
/// - csm (with kSupportsCircularMasks): a block that does not decode, or is for another number of
///   cameras, is noted and dropped; otherwise the host's setCircularMasks (its refusal noted);
/// - 'C' (with kSpeaksConfigProtocol): configCommand with the text;
/// - 'R', 'f': startStream.
/// Any other command, or one the flags do not allow, fails the connection: "unknown command byte
/// 0x<hex>", "unknown or unsupported byte command '<letters>'" or "client-config command, but the
/// host does not speak the client-config protocol".
void serveByteCommand(const unsigned char* begin, const unsigned char* end, AbstractConfig& application,
                      ByteCommandHostInterface& host, ByteCommandConnectionInterface& connection);

}  // namespace BhDovraProtocol

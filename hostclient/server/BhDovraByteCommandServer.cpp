// BhDovraByteCommandServer: a host's main connection before a stream starts: its byte commands told apart and carried out.
#include "hostclient/server/BhDovraByteCommandServer.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraCameraSettingsWriter.h"
#include "hostclient/BhDovraCircularMasks.h"

namespace BhDovraProtocol {

namespace {

// Recognizes the byte command at the front of a buffer and carries it out. A table built from the
// shared command list pairs commands with their letters and argument layout. identifyByteCommand
// searches it by letters and works out how many bytes are needed; serveByteCommand uses that
// result to check the input, find the arguments and dispatch. Camera positions sent by the client
// are turned into server indices through connection.cameras() before the application sees them.
// Answers, ignored requests and failures leave through the connection's reply, note and fail, and
// nothing is remembered here between commands.
struct ByteCommandRow {
    ByteCommand command;
    const char* letters;
    ByteCommandLayout layout;
};

// Expanded from the same list as the ByteCommand enumerators, so a command added to the list
// appears in both. kUnknownByteCommand has no row, which is why the lookups below can return null.
constexpr ByteCommandRow kRows[] = {
#define BH_DOVRA_COMMAND_ROW(name, letters, layout, reply) {k##name##ByteCommand, letters, layout},
    BH_DOVRA_BYTE_COMMANDS(BH_DOVRA_COMMAND_ROW)
#undef BH_DOVRA_COMMAND_ROW
};

/// Bytes of the arguments after the letters; of a length-prefixed argument only its length field.
size_t argumentBytes(ByteCommandLayout layout) {
    switch (layout) {
    case kCameraArgument:
        return 2;
    case kCameraValueArguments:
        return 4;
    case kLengthPrefixedArgument:
        return kLengthBytes;
    case kNoArguments:
        break;
    }
    return 0;
}

const ByteCommandRow* rowWithLetters(const unsigned char* data, size_t letters) {
    for (const ByteCommandRow& row : kRows) {
        // The length is compared as well as the bytes, so a lone 'c' matches the camera selection
        // and not a longer command that begins with the same letter.
        if (std::strlen(row.letters) == letters && std::memcmp(row.letters, data, letters) == 0)
            return &row;
    }
    return nullptr;
}

const ByteCommandRow* rowOf(ByteCommand command) {
    for (const ByteCommandRow& row : kRows) {
        if (row.command == command)
            return &row;
    }
    return nullptr;
}

/// 'c' and then "g?" or the rest of "csm".
bool isThreeLetterCommand(const unsigned char* data) {
    // Reads data[1] and data[2], so the caller must have three bytes. A selection's position
    // follows its 'c' directly: one with the high byte 'g' (0x67), such as 0x6701, is therefore
    // read as a three-letter command.
    return data[1] == kGetCommandLetter || std::memcmp(data + 1, kSetCircularMasksCommand + 1, 2) == 0;
}

// High byte first: the bytes 0x01 0x02 give 1 * 256 + 2 = 258. The result lies in 0 to 65535 and
// is never negative.
int u16At(const unsigned char* p) { return p[0] << 8 | p[1]; }

std::string u16(int value) {
    unsigned char bytes[2];
    unsigned char* p = bytes;
    putUShort(p, value);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

std::string u32(int value) {
    unsigned char bytes[kLengthBytes];
    unsigned char* p = bytes;
    putInt32(p, value);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

/// An aspect value in kAspectUnits, held to the 16 bits of its field.
int aspectField(double value) {
    const double units = std::round(value * kAspectUnits);
    // The negated comparison also catches NaN, which would otherwise reach the cast. Zero,
    // negative values and NaN give 0, and 70000 units give 65535.
    return !(units > 0) ? 0 : units > 0xFFFF ? 0xFFFF : static_cast<int>(units);
}

std::string hexByte(unsigned char byte) {
    std::ostringstream text;
    // Without the cast to int the stream would print the byte as a character. There is no padding,
    // so 5 becomes "0x5".
    text << "0x" << std::hex << int(byte);
    return text.str();
}

void setThreshold(int position, int value, AbstractConfig& application, ByteCommandConnectionInterface& connection) {
    const BtDArray<int>& cameras = connection.cameras();
    // The position comes from u16At and cannot be negative, so the upper bound is enough to make
    // cameras[position] valid. The note counts from one: position 2 with two cameras reads "camera
    // 3 of 2".
    if (position >= cameras.size)
        connection.note("threshold for camera " + std::to_string(position + 1) + " of " + std::to_string(cameras.size));
    else if (value >= kThresholdLimit)
        connection.note("threshold " + std::to_string(value) + " refused");
    else
        application.setThreshold(cameras[position], value);
}

std::string settingsReply(AbstractConfig& application, const BtDArray<int>& cameras) {
    std::ostringstream text;
    text << '[';
    PrintCameraToArrayVisitor printer(text);
    // The loop adds no separators, since these are left to the one printer that sees all the
    // cameras. A client without cameras gets "[]".
    for (int i = 0; i < cameras.size; ++i)
        application.visitCameraSettings(cameras[i], printer);
    text << ']';
    // The length counts the text with its brackets but not the length field itself, so "[]" is
    // announced as 2.
    return u32(static_cast<int>(text.str().size())) + text.str();
}

std::string masksReply(ByteCommandHostInterface& host, const BtDArray<int>& cameras) {
    const BtDArray<unsigned char> block = encodeCircularMasks(host.circularMasks(cameras));
    return u32(block.size) + std::string(reinterpret_cast<const char*>(block.items), static_cast<size_t>(block.size));
}

void setCircularMasks(const unsigned char* block, const unsigned char* end, ByteCommandHostInterface& host,
                      ByteCommandConnectionInterface& connection) {
    BtDArray<BtDArray<BhCircularMask> > lists;
    // The block is decoded into a local list first, so the host's masks stay untouched when
    // decoding fails. The connection carries on after the note.
    if (!decodeCircularMasks(block, end, lists)) {
        connection.note("a broken circular-mask block; ignored");
        return;
    }
    const BtDArray<int>& cameras = connection.cameras();
    // Lists and cameras are matched by index, so the host may be called only when there is exactly
    // one list per camera.
    if (lists.size != cameras.size) {
        connection.note("circular masks for " + std::to_string(lists.size) + " cameras instead of " +
                        std::to_string(cameras.size) + "; ignored");
        return;
    }
    std::string reason;
    if (!host.setCircularMasks(cameras, lists, reason))
        connection.note(reason + "; ignored");
}

}  // namespace

ByteCommand identifyByteCommand(const unsigned char* data, size_t size, size_t& needed) {
    needed = 0;
    if (size == 0)
        return kUnknownByteCommand;
    size_t letters = 1;
    if (data[0] == kSelectCameraByte) {
        // With fewer than three bytes a selection cannot be told from a three-letter command.
        // Waiting holds nothing up, because a selection itself takes 1 + 2 = 3 bytes.
        if (size < kLetterCommandBytes)
            return kUnknownByteCommand;
        if (isThreeLetterCommand(data))
            letters = kLetterCommandBytes;
    }
    const ByteCommandRow* row = rowWithLetters(data, letters);
    // A one-letter command with a camera and a value takes 1 + 4 = 5 bytes. Without a row only the
    // letters count: 3 for an unknown three-letter command, 1 for another unknown byte.
    needed = letters + (row != nullptr ? argumentBytes(row->layout) : 0);
    return row != nullptr ? row->command : kUnknownByteCommand;
}

const char* byteCommandLetters(ByteCommand command) {
    const ByteCommandRow* row = rowOf(command);
    return row != nullptr ? row->letters : "";
}

ByteCommandLayout byteCommandLayout(ByteCommand command) {
    const ByteCommandRow* row = rowOf(command);
    return row != nullptr ? row->layout : kNoArguments;
}

void serveByteCommand(const unsigned char* begin, const unsigned char* end, AbstractConfig& application,
                      ByteCommandHostInterface& host, ByteCommandConnectionInterface& connection) {
    size_t needed = 0;
    const ByteCommand command = identifyByteCommand(begin, static_cast<size_t>(end - begin), needed);
    // This must come before the switch, which reads the fixed arguments without further checks.
    // For a length-prefixed command only the length field is covered, so the caller has to pass an
    // end that matches the payload.
    if (needed == 0 || static_cast<size_t>(end - begin) < needed) {
        connection.fail("incomplete byte command");
        return;
    }
    const int flags = host.capabilityFlags();
    // An unknown command has no letters, so arguments then equals begin; that case does not use
    // it.
    const unsigned char* arguments = begin + std::strlen(byteCommandLetters(command));
    switch (command) {
    case kSelectCameraByteCommand: {
        const int position = u16At(arguments);
        // The wire value is unsigned, so "no camera" travels as kNoCameraIndex and becomes -1 only
        // here.
        connection.selectCamera(position == kNoCameraIndex ? -1 : position);
        return;
    }
    case kSetThresholdByteCommand:
        setThreshold(u16At(arguments), u16At(arguments + 2), application, connection);
        return;
    case kCameraCountByteCommand:
        connection.reply(u16(connection.cameras().size) + u16(flags));
        return;
    case kThresholdsByteCommand: {
        const BtDArray<int>& cameras = connection.cameras();
        // The count goes first so the client knows how many values follow: three cameras give 2 +
        // 3 * 2 = 8 bytes.
        std::string reply = u16(cameras.size);
        for (int i = 0; i < cameras.size; ++i)
            reply += u16(application.threshold(cameras[i]));
        connection.reply(reply);
        return;
    }
    case kAspectByteCommand: {
        double first = 0;
        double second = 0;
        host.aspect(first, second);
        connection.reply(u16(aspectField(first)) + u16(aspectField(second)));
        return;
    }
    case kLegacySettingsByteCommand:
        // Leaving the switch leads to the failure at the end, so a command the host does not offer
        // is refused in the same way as an unknown one.
        if ((flags & kAnswersSettings) == 0)
            break;
        connection.reply(settingsReply(application, connection.cameras()));
        return;
    case kGetCircularMasksByteCommand:
        if ((flags & kSupportsCircularMasks) == 0)
            break;
        connection.reply(masksReply(host, connection.cameras()));
        return;
    case kSetCircularMasksByteCommand:
        if ((flags & kSupportsCircularMasks) == 0)
            break;
        // The length field is skipped and not read again; the block is taken to run to end.
        setCircularMasks(arguments + kLengthBytes, end, host, connection);
        return;
    case kConfigCommandByteCommand:
        if ((flags & kSpeaksConfigProtocol) == 0)
            connection.fail("client-config command, but the host does not speak the client-config protocol");
        else
            connection.configCommand(std::string(reinterpret_cast<const char*>(arguments + kLengthBytes),
                                                 static_cast<size_t>(end - arguments - kLengthBytes)));
        return;
    case kStartRealtimeByteCommand:
    // Both stream commands share this path, and the command passed on tells the connection which
    // stream to begin.
    case kStartLiveFeatByteCommand:
        connection.startStream(command);
        return;
    case kUnknownByteCommand:
        break;
    }
    // A selection is always served, so a 'c' here leads a three-letter command.
    if (begin[0] == kSelectCameraByte)
        connection.fail("unknown or unsupported byte command '" +
                        std::string(reinterpret_cast<const char*>(begin), kLetterCommandBytes) + "'");
    else
        connection.fail("unknown command byte " + hexByte(begin[0]));
}

}  // namespace BhDovraProtocol

// BhDovraRealtimeFrame: writes one frame of the realtime stream, and counts the globs a frame sends.
#include "hostclient/server/BhDovraRealtimeFrame.h"

#include <cstring>
#include <vector>

#include "hostclient/BhCircularMasksContain.h"
#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraFramePrefix.h"
#include "hostclient/server/BhDovraServerIO.h"
#include "toolkit/BtOSStream.h"

namespace BhDovraProtocol {

namespace {

// Gives null for an index outside the list, which the callers read as "no masks", so masks may be
// shorter than the camera count. The pointer points into masks and holds only while that list is
// unchanged.
const CameraMaskData* maskDataOf(const FrameMaskData& masks, int serverCamera) {
    if (serverCamera < 0 || serverCamera >= masks.size)
        return nullptr;
    return &masks[serverCamera];
}

// Does not look at sendNoGlobs; sendableGlobCount tests that flag first, and the writer stops at
// the count it returns.
bool outsideMasks(const AbstractGlobFrame::GlobList& globs, int i, const CameraMaskData* masks) {
    return masks == nullptr || !BhCircularMasksContain(masks->circles, globs.x(i), globs.y(i));
}

void putFloat(std::vector<unsigned char>& out, float value) {
    uint32_t bits = 0;
    // Copies the bit pattern, since a cast to an integer would convert the value and lose the
    // fraction.
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char bytes[4];
    unsigned char* p = bytes;
    putInt32(p, static_cast<int32_t>(bits));
    out.insert(out.end(), bytes, bytes + 4);
}

void putUShortTo(std::vector<unsigned char>& out, int value) {
    unsigned char bytes[2];
    unsigned char* p = bytes;
    putUShort(p, value);
    out.insert(out.end(), bytes, bytes + 2);
}

/// Appends one camera's glob list.
class GlobListWriter final : public AbstractGlobFrame::GlobListVisitor {
public:
    GlobListWriter(std::vector<unsigned char>& out, const CameraMaskData* masks, bool compact)
        : out(&out), masks(masks), compact(compact) {}

    void visit(const AbstractGlobFrame::GlobList& globs) override {
        // The count precedes the globs, so the list is walked twice. Both passes must use
        // outsideMasks, or the count would disagree with the globs that follow and the reader
        // would lose its place.
        const int count = sendableGlobCount(globs, masks);
        putUShortTo(*out, count);
        int sent = 0;
        // Stopping at count applies the per-camera limit here too. With three globs and the middle
        // one in a circle, count is 2: glob 0 goes out, 1 is skipped, 2 goes out.
        for (int i = 0; i < globs.count() && sent < count; ++i) {
            if (!outsideMasks(globs, i, masks))
                continue;
            if (compact) {
                unsigned char pair[kCompactGlobBytes];
                unsigned char* p = pair;
                putCompactGlob(p, globs.x(i), globs.y(i));
                out->insert(out->end(), pair, pair + kCompactGlobBytes);
            } else {
                putFloat(*out, globs.x(i));
                putFloat(*out, globs.y(i));
                putUShortTo(*out, globs.value(i));
            }
            ++sent;
        }
    }

private:
    std::vector<unsigned char>* out;
    const CameraMaskData* masks;
    bool compact;
};

/// Remembers the sendable count of the list it is shown.
class GlobCounter final : public AbstractGlobFrame::GlobListVisitor {
public:
    explicit GlobCounter(const CameraMaskData* masks) : masks(masks) {}
    // Uses the same function as GlobListWriter, so the reported number matches what a frame with
    // the same masks carries.
    void visit(const AbstractGlobFrame::GlobList& globs) override { count = sendableGlobCount(globs, masks); }
    int count = 0;

private:
    const CameraMaskData* masks;
};

}  // namespace

int sendableGlobCount(const AbstractGlobFrame::GlobList& globs, const CameraMaskData* masks) {
    if (masks != nullptr && masks->sendNoGlobs)
        return 0;
    int count = 0;
    // The limit applies to admitted globs, not to those looked at, so masked globs at the front do
    // not use it up.
    for (int i = 0; i < globs.count() && count < kMaxGlobsPerCamera; ++i) {
        if (outsideMasks(globs, i, masks))
            ++count;
    }
    return count;
}

bool sendRealtimeFrame(BhSocketInterface& socket, const ClientGlobs& frame, const BtTimecode& timecode, bool compact,
                       bool timecodeSource, const FrameMaskData& masks, bool prefixFrames) {
    // Leaves room for the prefix, whose length field is known only when the cameras have been
    // appended.
    std::vector<unsigned char> bytes(prefixFrames ? kFramePrefixBytes : 0);
    if (timecodeSource) {
        unsigned char tc[kTimecodeBytes];
        unsigned char* p = tc;
        putTimecode(p, timecode);
        bytes.insert(bytes.end(), tc, tc + kTimecodeBytes);
    }
    for (int camera = 0; camera < frame.cameraCount(); ++camera) {
        // camera is a position in the client's list, while masks are indexed by server camera,
        // hence the translation.
        GlobListWriter writer(bytes, maskDataOf(masks, frame.serverCamera(camera)), compact);
        frame.visitGlobList(camera, writer);
    }
    if (prefixFrames) {
        // The pointer is taken after the last insert because growing the vector may move its
        // bytes. The length leaves out the prefix itself: 5 timecode bytes and one camera without
        // globs give 5 + 2 = 7.
        unsigned char* p = bytes.data();
        putByte(p, kFramePrefix);
        putInt32(p, static_cast<int32_t>(bytes.size() - kFramePrefixBytes));
    }
    return writeBytes(socket, bytes.data(), static_cast<int>(bytes.size()));
}

BtStr globCountsMessage(const FrameMaskData& masks, const AbstractGlobFrame& frame, const BtDArray<int>& cameras) {
    if (cameras.size == 0)
        return BtStr();
    const ClientGlobs client(frame, cameras);
    BtOSStream out;
    out << "[\"glob_counts\",[";
    for (int i = 0; i < cameras.size; ++i) {
        // The masks are looked up by server camera, the globs by position i in the client's view.
        // A new counter for each camera starts at 0; counts of 3 and 0 give ["glob_counts",[3,0]].
        GlobCounter counter(maskDataOf(masks, cameras[i]));
        client.visitGlobList(i, counter);
        out << (i > 0 ? "," : "") << counter.count;
    }
    out << "]]";
    return out.text();
}

}  // namespace BhDovraProtocol

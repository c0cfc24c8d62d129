// BhDovraGlobFrame: the globs of one frame as the host application hands them to the realtime server.
#include "hostclient/server/BhDovraGlobFrame.h"

namespace BhDovraProtocol {

namespace {

// Maps a client's camera positions to server cameras and forwards each visit to the underlying
// frame. A position without a server camera is shown this list of zero globs instead, so a visitor
// gets a list in either case.
class EmptyGlobList final : public AbstractGlobFrame::GlobList {
public:
    int count() const override { return 0; }
    float x(int) const override { return 0; }
    float y(int) const override { return 0; }
    int value(int) const override { return 0; }
};

}  // namespace

ClientGlobs::ClientGlobs(const AbstractGlobFrame& frame, const BtDArray<int>& cameras)
    : frame(&frame), cameras(&cameras) {}

int ClientGlobs::cameraCount() const { return cameras->size; }

void ClientGlobs::visitGlobList(int camera, GlobListVisitor& visitor) const {
    const int server = serverCamera(camera);
    // With cameras {2, 7} and a frame of 4 cameras, position 0 shows camera 2, while position 1
    // maps to 7 and falls through.
    if (server >= 0 && server < frame->cameraCount()) {
        frame->visitGlobList(server, visitor);
        return;
    }
    const EmptyGlobList empty;
    visitor.visit(empty);
}

int ClientGlobs::serverCamera(int camera) const {
    if (camera < 0 || camera >= cameras->size)
        return -1;
    return (*cameras)[camera];
}

}  // namespace BhDovraProtocol

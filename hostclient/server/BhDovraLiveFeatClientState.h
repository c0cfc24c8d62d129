// BhDovraLiveFeatClientState: one live-feature client's selection and image state, kept by the host application.
#pragma once

namespace BhDovraProtocol {

/// What the live-feature server reads and changes of one client. Client camera indices are
/// positions in the client's camera list.
class LiveFeatClientStateInterface {
public:
    virtual void enableRectangularMasksMonitor() = 0;
    virtual void enableOnlineStatesMonitor() = 0;
    virtual void enableGlobCountsMonitor() = 0;
    virtual void selectNoCamera() = 0;
    /// clientCamera is a valid position of the client's camera list.
    virtual void selectCamera(int clientCamera) = 0;
    /// Whether the current frame goes to this client at all.
    virtual bool sendThisFrame() = 0;
    /// The number of images sent to the client that it has not acknowledged yet.
    virtual int& unacknowledgedImages() = 0;
    virtual void setSendImages(bool on) = 0;
    virtual bool imagesOn() = 0;

protected:
    ~LiveFeatClientStateInterface() = default;
};

}  // namespace BhDovraProtocol

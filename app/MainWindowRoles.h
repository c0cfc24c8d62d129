// MainWindowRoles: everything the main window asks of the camera system, as the adapter gives it.
#pragma once

#include "app/CameraEditorSource.h"
#include "app/CameraSystemInterface.h"
#include "app/MaskEditing.h"
#include "app/RectangularMasksInterface.h"
#include "app/StreamView.h"

/// The roles the window hands to its controller and parts, in one object so that the window
/// needs no more than this header to be built over any camera system.
class MainWindowRoles : public CameraSystemInterface,
                        public MaskEditing,
                        public StreamView,
                        public CameraEditorSource,
                        public RectangularMasksInterface {
public:
    /// Told before and after each operation that waits for the hosts (connect, mode switch,
    /// start of a connection, default cameras, auto-masking, clearing masks and finding
    /// cameras), so that the window can show that it is busy.
    class BlockingCalls {
    public:
        virtual void blockingCallStarts() = 0;
        virtual void blockingCallEnded() = 0;

    protected:
        ~BlockingCalls() = default;
    };

    /// The observer of the blocking calls from now on; null for none.
    virtual void setBlockingCalls(BlockingCalls* observer) = 0;

    // Both the controller's interface and the stream view ask it; one answer serves both.
    bool showsAllCameras() override = 0;

protected:
    ~MainWindowRoles() = default;
};

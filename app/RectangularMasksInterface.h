// RectangularMasksInterface: the cameras' rectangular masks as the main window's file menus read and replace them.
#pragma once

#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtArray.h"

/// Every camera's rectangular masks, by camera index (from 0), as the hosts report them.
class RectangularMasksInterface {
public:
    /// The masks of each camera index as its host last reported them; null while it has not. The
    /// list may be shorter than the connection's cameras.
    virtual BhDovraProtocol::RectangularMaskLists rectangularMasks() = 0;
    /// Asks the host of camera index to take masks in place of the camera's known masks: nothing at
    /// all while they are not known, or for an index without camera. rectangularMasks changes only
    /// when the host reports its new list.
    virtual void replaceRectangularMasks(int index, const BtArray<BhRectangularMask>& masks) = 0;

protected:
    ~RectangularMasksInterface() = default;
};

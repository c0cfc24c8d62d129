// CameraSystemBase camera finding and default cameras: the searches and requests behind the camera editor.
#include "camerasystem/CameraSystemBase.h"

#include <iostream>

#include "toolkit/BtSocketWait.h"
#include "toolkit/BtSystemClock.h"

void CameraSystemBase::findAvailableCameras() {
    BhIPHost search;
    search.copyHostsWithCounts(hosts);
    BhAvailableCameraFinder& finder = search.availableCameraFinder();
    finder.start();
    BtSystemClock clock;
    BtDArray<int> descriptors;
    // The finder's own deadlines end the search; between its steps the loop waits briefly for a
    // reply instead of spinning.
    while (finder.isRunning()) {
        finder.step(clock);
        if (!finder.isRunning())
            break;
        descriptors.setSize(0);
        for (int i = 0; i < search.hosts.size; ++i) {
            if (search.hosts[i].fd >= 0)
                descriptors.append(search.hosts[i].fd);
        }
        BtSocketWaitAnyReadable(descriptors.items, descriptors.size, 0, kFinderWaitMicroseconds);
    }
    const BtStr error = finder.errorMessage();
    if (error.isNull()) {
        foundNames = finder.cameraNames();
        return;
    }
    std::cerr << "Got error trying to find cameras\n"
              << "  " << error << "\n";
}

bool CameraSystemBase::changeDefaultCameras(const BtDArray<BtStr>& names, BtExceptionHandler& status) {
    BhIPHost target;
    target.setHosts(hostsText, kDefaultPort);
    return target.changeDefaultCameras(names, status);
}

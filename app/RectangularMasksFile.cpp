// RectangularMasksFile: reading, writing and matching the cameras of camera-masks files.
#include "app/RectangularMasksFile.h"

#include "hostclient/BhCameraMasksFile.h"

namespace {

// The file cameras of the cameras whose masks are known; unknown receives the others' indices.
MaskFileCameras knownCameras(const BhDovraProtocol::RectangularMaskLists& masks, const BtDArray<BtStr>& names,
                             BtDArray<int>& unknown) {
    MaskFileCameras cameras;
    for (int i = 0; i < masks.size; ++i) {
        if (masks[i].isNull) {
            unknown.append(i);
            continue;
        }
        BhCameraMasksData::Camera camera;
        camera.name = i < names.size ? names[i] : BtStr();
        camera.rectangularMasks = masks[i].value;
        cameras.append(camera);
    }
    return cameras;
}

// "camera 2 (left)" or "cameras 2 (left), 3": numbers from 1, with the name when there is one.
BtStr cameraList(const BtDArray<int>& indices, const BtDArray<BtStr>& names) {
    BtStr text(indices.size == 1 ? "camera " : "cameras ");
    for (int i = 0; i < indices.size; ++i) {
        const int index = indices[i];
        text.appendFormat(i == 0 ? "%d" : ", %d", index + 1);
        if (index < names.size && names[index].length() > 0) {
            text.append(" (");
            text.append(names[index].printable().cStr());
            text.append(")");
        }
    }
    return text;
}

void warnUnknown(const BtDArray<int>& unknown, const BtDArray<BtStr>& names, const char* consequence,
                 BtExceptionHandler& status) {
    if (unknown.size == 0) {
        return;
    }
    status.addWarning("The rectangular masks of " + cameraList(unknown, names) +
                      " are not known yet: the hosts have not reported them, so " + consequence);
}

template <typename Read>
BtNullable<MaskFileCameras> readCameras(BtExceptionHandler& status, Read read) {
    const BtExceptionHandler::Message* before = status.top();
    const BtExceptionHandler::Message* beforeGlobal = BtGlobalExceptionHandler.top();
    MaskFileCameras cameras;
    read(cameras);
    if (status.errorAddedSince(before) || BtGlobalExceptionHandler.errorAddedSince(beforeGlobal)) {
        return BtNullable<MaskFileCameras>();
    }
    return cameras;
}

}  // namespace

BtNullable<MaskFileCameras> readRectangularMasksFile(const BtStr& path, BtExceptionHandler& status) {
    return readCameras(status, [&](MaskFileCameras& cameras) { BhReadCameraMasksFile(cameras, path, status); });
}

BtNullable<MaskFileCameras> readRectangularMasks(std::istream& in, BtExceptionHandler& status) {
    return readCameras(status, [&](MaskFileCameras& cameras) { BhReadCameraMasks(cameras, in, status); });
}

void writeRectangularMasksFile(const BtStr& path, const BhDovraProtocol::RectangularMaskLists& masks,
                               const BtDArray<BtStr>& names, BtExceptionHandler& status) {
    BtDArray<int> unknown;
    if (BhWriteCameraMasksFile(knownCameras(masks, names, unknown), path, status)) {
        warnUnknown(unknown, names, "they were not exported.", status);
    }
}

void writeRectangularMasks(std::ostream& out, const BhDovraProtocol::RectangularMaskLists& masks,
                           const BtDArray<BtStr>& names) {
    BtDArray<int> unknown;
    BhWriteCameraMasks(knownCameras(masks, names, unknown), out);
}

BtDArray<BtStr> cameraMaskNames(const MaskFileCameras& cameras) {
    BtDArray<BtStr> names;
    names.resize(cameras.size);
    for (int i = 0; i < cameras.size; ++i) {
        names[i] = cameras[i].name;
    }
    return names;
}

CameraAssignment matchCamerasByName(const BtDArray<BtStr>& fileNames, const BtDArray<BtStr>& cameraNames) {
    CameraAssignment assignment;
    assignment.resize(cameraNames.size);
    for (int i = 0; i < cameraNames.size; ++i) {
        if (cameraNames[i].isNull()) {
            continue;
        }
        for (int j = 0; j < fileNames.size; ++j) {
            if (fileNames[j] == cameraNames[i]) {
                assignment[i] = j;
                break;
            }
        }
    }
    int camera = 0;
    for (int j = 0; j < fileNames.size; ++j) {
        if (!fileNames[j].isNull()) {
            continue;
        }
        while (camera < assignment.size && !assignment[camera].isNull) {
            ++camera;
        }
        if (camera == assignment.size) {
            break;
        }
        assignment[camera++] = j;
    }
    return assignment;
}

void reportUnknownRectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks, const BtDArray<BtStr>& names,
                                   const CameraAssignment& assignment, BtExceptionHandler& status) {
    BtDArray<int> unknown;
    for (int i = 0; i < assignment.size; ++i) {
        if (!assignment[i].isNull && (i >= masks.size || masks[i].isNull)) {
            unknown.append(i);
        }
    }
    warnUnknown(unknown, names, "they were left unchanged.", status);
}

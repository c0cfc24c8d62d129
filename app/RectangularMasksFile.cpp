// RectangularMasksFile: reading, writing and matching the cameras of camera-masks files.
#include "app/RectangularMasksFile.h"

#include <utility>

#include "hostclient/BhCameraMasksFile.h"
#include "toolkit/BtScan.h"

namespace {

bool isIdentifier(const BtStr& name) { return name.length() > 0 && BtIdentifierLength(name) == name.length(); }

// The file cameras of the masks, and the cameras it had to treat apart.
struct FileCameras {
    MaskFileCameras cameras;
    // Cameras whose masks are not known, which are left out.
    BtDArray<int> unknown;
    // Cameras whose names are not identifiers, which go into the file without names.
    BtDArray<int> unnamed;
    // Cameras of unknown masks that an empty unnamed camera stands for.
    BtDArray<int> placeHeld;
};

// An import matches by name first, then hands the file's unnamed cameras out in order to the
// cameras left; a camera goes to that second turn when its name is not in the file.
bool matchedByPosition(const BtStr& name, const BhDovraProtocol::RectangularMaskLists& masks,
                       const BtDArray<BtStr>& names) {
    if (!isIdentifier(name))
        return true;
    for (int i = 0; i < masks.size; ++i) {
        if (!masks[i].isNull && i < names.size && names[i] == name)
            return false;
    }
    return true;
}

// One file camera per camera whose masks are known, under its name when that is an identifier
// (the only names the file holds) and unnamed otherwise. A camera of unknown masks is left out,
// unless an import would hand it an unnamed camera meant for a camera after it: an empty
// unnamed camera then keeps the order.
FileCameras fileCamerasOf(const BhDovraProtocol::RectangularMaskLists& masks, const BtDArray<BtStr>& names) {
    FileCameras file;
    int lastUnnamedWritten = -1;
    for (int i = 0; i < masks.size; ++i) {
        const BtStr name = i < names.size ? names[i] : BtStr();
        if (!masks[i].isNull && !isIdentifier(name))
            lastUnnamedWritten = i;
    }
    for (int i = 0; i < masks.size; ++i) {
        const BtStr name = i < names.size ? names[i] : BtStr();
        BhCameraMasksData::Camera camera;
        if (masks[i].isNull) {
            file.unknown.append(i);
            if (i > lastUnnamedWritten || !matchedByPosition(name, masks, names))
                continue;
            file.placeHeld.append(i);
        } else {
            camera.rectangularMasks = masks[i].value;
            if (isIdentifier(name))
                camera.name = name;
            else if (!name.isNull())
                file.unnamed.append(i);
        }
        file.cameras.append(camera);
    }
    return file;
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

void warnExported(const FileCameras& file, const BtDArray<BtStr>& names, BtExceptionHandler& status) {
    if (file.unknown.size > 0) {
        BtStr consequence("they were not exported.");
        if (file.placeHeld.size > 0) {
            consequence.append((" The file holds an empty camera in place of " + cameraList(file.placeHeld, names) +
                                ", so that the cameras after it are matched by position.").cStr());
        }
        warnUnknown(file.unknown, names, consequence.cStr(), status);
    }
    if (file.unnamed.size > 0) {
        status.addWarning("The names of " + cameraList(file.unnamed, names) +
                          " are not identifiers, which a masks file cannot hold: their masks were written "
                          "without names, and an import matches them to the cameras by position.");
    }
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
    const FileCameras file = fileCamerasOf(masks, names);
    if (BhWriteCameraMasksFile(file.cameras, path, status)) {
        warnExported(file, names, status);
    }
}

void writeRectangularMasks(std::ostream& out, const BhDovraProtocol::RectangularMaskLists& masks,
                           const BtDArray<BtStr>& names) {
    BhWriteCameraMasks(fileCamerasOf(masks, names).cameras, out);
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

BtDArray<BhRectangularMask> orderedWithin(const BtDArray<BhRectangularMask>& masks, const BtGlobImageRegion& region) {
    const bool spansArea = region.xMin < region.xMax && region.yMin < region.yMax;
    BtDArray<BhRectangularMask> result;
    result.resize(masks.size);
    for (int i = 0; i < masks.size; ++i) {
        BhRectangularMask mask = masks[i];
        if (mask.x1 > mask.x2)
            std::swap(mask.x1, mask.x2);
        if (mask.y1 > mask.y2)
            std::swap(mask.y1, mask.y2);
        result[i] = spansArea ? mask.clippedTo(region) : mask;
    }
    return result;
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

// BhCameraMasksFile: writing and reading the CAMERA blocks of a masks file.
#include "hostclient/BhCameraMasksFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "toolkit/BtDataFileHeader.h"
#include "toolkit/BtReplaceFile.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtScanNumber.h"

namespace {

// The writer and the reader share this text, so changing it makes files saved earlier fail the
// header check.
constexpr const char* kCameraMasksFileId = "Orvik Lumarin Camera Masks File";
constexpr float kCameraMasksFileVersion = 1.0f;
// Six significant digits can round a corner: 0.12345678 is written as 0.123457, so a saved mask
// may read back slightly moved.
constexpr int kNumberPrecision = 6;

constexpr const char* kCameraTag = "CAMERA";
constexpr const char* kNameTag = "NAME";
constexpr const char* kRectangularMaskTag = "RECTANGULAR_MASK";
constexpr const char* kStartTag = "START";
constexpr const char* kEndTag = "END";

bool isIdentifier(const BtStr& name) {
    // The leading identifier has to span the whole name: in "cam 1" it ends after 3 of 5
    // characters, so the name is refused. The length test refuses the empty name.
    return name.length() > 0 && BtIdentifierLength(name) == name.length();
}

bool hasFiniteCorners(const BhRectangularMask& mask) {
    // An infinite or undefined corner would be written as a word such as "inf" or "nan" instead of
    // digits.
    return std::isfinite(mask.x1) && std::isfinite(mask.y1) && std::isfinite(mask.x2) && std::isfinite(mask.y2);
}

// The first camera that cannot be written, or -1; reason receives why.
int firstUnwritableCamera(const BtDArray<BhCameraMasksData::Camera>& cameras, BtStr& reason) {
    for (int i = 0; i < cameras.size; ++i) {
        const BhCameraMasksData::Camera& camera = cameras[i];
        // A null name passes because the writer then leaves out the NAME line, while an empty name
        // that is not null is refused.
        if (!camera.name.isNull() && !isIdentifier(camera.name)) {
            reason = "Camera name \"" + camera.name.printable() +
                     "\" is not an identifier, so it cannot be written to a masks file.";
            return i;
        }
        for (int j = 0; j < camera.rectangularMasks.size; ++j) {
            if (!hasFiniteCorners(camera.rectangularMasks[j])) {
                reason = "";
                // The message counts cameras from 1 while the returned index counts from 0.
                reason.format("A mask of camera %d has a corner that is not a finite number.", i + 1);
                return i;
            }
        }
    }
    return -1;
}

// Reads the current CAMERA section into camera; false when its name is no identifier.
bool readCamera(BhScanner& scanner, BhCameraMasksData::Camera& camera, BtExceptionHandler& handler) {
    if (scanner.has(kNameTag)) {
        const bool entered = scanner.enter(kNameTag);
        if (!entered || !scanner.readValue(BtGlobalExceptionHandler)) {
            // Clearing the value makes the scan below work on empty text instead of whatever the
            // scanner held before.
            scanner.value() = "";
        }
        BtStr name;
        if (!BtScanIdentifier(name, scanner.value(), handler)) {
            // Only a section that was entered may be left; otherwise the scanner would step out of
            // the CAMERA section that the caller still has open.
            if (entered) {
                scanner.leave();
            }
            return false;
        }
        // The name is stored only after the scan succeeded, so a camera without a NAME entry keeps
        // the null string.
        camera.name = name;
        scanner.checkNoExtra(BtGlobalExceptionHandler);
        scanner.leave();
    }
    const int maskCount = scanner.count(kRectangularMaskTag);
    for (int j = 0; j < maskCount; ++j) {
        // The index counts only the RECTANGULAR_MASK blocks of this camera, so other tags between
        // them do not shift it.
        scanner.enterIndex(kRectangularMaskTag, j);
        // A corner entry that is missing or unreadable does not drop the mask: the numbers
        // concerned stay 0 and the mask is still appended.
        const BhMaskPoint start = BhReadMaskPoint(scanner, kStartTag);
        const BhMaskPoint end = BhReadMaskPoint(scanner, kEndTag);
        BhRectangularMask mask;
        mask.x1 = start.x;
        mask.y1 = start.y;
        mask.x2 = end.x;
        mask.y2 = end.y;
        camera.rectangularMasks.append(mask);
        scanner.leave();
    }
    return true;
}

}  // namespace

bool BhCheckCameraMasks(const BtDArray<BhCameraMasksData::Camera>& cameras, BtExceptionHandler& handler) {
    BtStr reason;
    if (firstUnwritableCamera(cameras, reason) < 0) {
        return true;
    }
    handler.addError(reason);
    return false;
}

bool BhWriteCameraMasks(const BtDArray<BhCameraMasksData::Camera>& cameras, std::ostream& out) {
    BtStr reason;
    // The check comes before the header so that a refused list leaves no partial output. The
    // reason is dropped here; callers who want it call BhCheckCameraMasks first.
    if (firstUnwritableCamera(cameras, reason) >= 0) {
        out.setstate(std::ios_base::failbit);
        return false;
    }
    BtWriteDataFileHeader(out, kCameraMasksFileId, kCameraMasksFileVersion);
    const std::ios_base::fmtflags flags = out.flags();
    const std::streamsize precision = out.precision();
    // Replacing all flags clears any fixed or scientific format the caller had set, under which
    // the precision would count decimals instead of significant digits.
    out.flags(std::ios_base::dec);
    out.precision(kNumberPrecision);
    for (int i = 0; i < cameras.size; ++i) {
        const BhCameraMasksData::Camera& camera = cameras[i];
        out << kCameraTag << " {\n";
        if (!camera.name.isNull()) {
            out << "  " << kNameTag << ": " << camera.name << "\n";
        }
        for (int j = 0; j < camera.rectangularMasks.size; ++j) {
            const BhRectangularMask& mask = camera.rectangularMasks[j];
            out << "  " << kRectangularMaskTag << " {\n";
            out << "    " << kStartTag << ": " << mask.x1 << " " << mask.y1 << "\n";
            out << "    " << kEndTag << ": " << mask.x2 << " " << mask.y2 << "\n";
            out << "  }\n";
        }
        out << "}\n";
    }
    out.flags(flags);
    out.precision(precision);
    return true;
}

bool BhWriteCameraMasksFile(const BtDArray<BhCameraMasksData::Camera>& cameras, const BtStr& path,
                            BtExceptionHandler& handler) {
    // Checked here as well because BhWriteCameraMasks has no handler to report the reason to.
    // Having passed, its result below needs no test.
    if (!BhCheckCameraMasks(cameras, handler)) {
        handler.addError("Unable to write " + path + ".");
        return false;
    }
    // The text is built completely in memory first, so the file is touched only once all of it
    // exists.
    std::ostringstream text;
    BhWriteCameraMasks(cameras, text);
    switch (BtReplaceFile(path, text.str())) {
    case BtReplaceResult::kReplaced:
        return true;
    case BtReplaceResult::kNotOpened:
        handler.addError("Unable to open " + path + ".");
        return false;
    case BtReplaceResult::kNotWritten:
        // Leaves the switch for the message below, which is the one for a failed write.
        break;
    }
    handler.addError("Unable to write " + path + ".");
    return false;
}

void BhReadCameraMasks(BtDArray<BhCameraMasksData::Camera>& cameras, std::istream& in, BtExceptionHandler& handler) {
    // The newest message is remembered so that only errors added by the header count; errors the
    // caller's handler already held do not stop the reading.
    const BtExceptionHandler::Message* before = handler.top();
    BtReadDataFileHeader(in, kCameraMasksFileId, handler, kCameraMasksFileVersion);
    if (handler.errorAddedSince(before)) {
        return;
    }
    BhScanner scanner(in);
    const int cameraCount = scanner.count(kCameraTag);
    for (int i = 0; i < cameraCount; ++i) {
        scanner.enterIndex(kCameraTag, i);
        BhCameraMasksData::Camera camera;
        // A camera with a bad name still takes its place in the list, so entry i of those appended
        // here matches CAMERA block i of the file.
        if (!readCamera(scanner, camera, handler)) {
            camera = BhCameraMasksData::Camera();
        }
        cameras.append(camera);
        // Leaving is needed after a failed camera too, so that the next enterIndex starts from the
        // top level again.
        scanner.leave();
    }
}

void BhReadCameraMasksFile(BtDArray<BhCameraMasksData::Camera>& cameras, const BtStr& path,
                           BtExceptionHandler& handler) {
    std::ifstream in(path.cStr(), std::ios_base::in | std::ios_base::binary);
    if (!in.is_open()) {
        handler.addError("Unable to open " + path + ".");
        return;
    }
    BhReadCameraMasks(cameras, in, handler);
    // Only bad() is tested, because reaching the end of the file normally sets the other state
    // bits.
    if (in.bad()) {
        handler.addError("Unable to read " + path + ".");
    }
}

BhMaskPoint BhReadMaskPoint(BhScanner& scanner, const char* key) {
    const bool entered = scanner.enter(key);
    if (!entered || !scanner.readValue(BtGlobalExceptionHandler)) {
        // Printing also clears the process-wide handler, so the messages of this failed entry do
        // not remain there.
        BtPrintGlobalMessages();
        scanner.value() = "";
    }
    BhMaskPoint point;
    const bool xRead = BtScanFloat(scanner.value(), point.x);
    // Each scan takes its number off the front of the value, so the order matters: "12.5 40" gives
    // x 12.5 and then y 40. With "12.5 abc", x is 12.5 and y stays 0.
    const bool yRead = BtScanFloat(scanner.value(), point.y);
    // After a number that failed, what is left is that number, and a warning about it would hide
    // the error from callers that look at the newest message.
    if (xRead && yRead) {
        scanner.checkNoExtra(BtGlobalExceptionHandler);
    }
    if (entered) {
        scanner.leave();
    }
    return point;
}

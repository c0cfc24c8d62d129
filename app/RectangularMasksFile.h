// RectangularMasksFile: the cameras' rectangular masks read from and written to camera-masks files, and matched to the connected cameras.
#pragma once

#include <istream>
#include <ostream>

#include "hostclient/BhCameraMasksData.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtGlobImageRegion.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

/// The cameras of a masks file, in file order.
typedef BtDArray<BhCameraMasksData::Camera> MaskFileCameras;
/// Per connected camera: the index of the file camera whose masks it takes, or null.
typedef BtDArray<BtNullable<int> > CameraAssignment;

/// The cameras of the masks file at path; null when the read leaves an error as the newest
/// message on status or on the process-wide handler (where bad entries are reported). Warnings
/// alone give the cameras read.
BtNullable<MaskFileCameras> readRectangularMasksFile(const BtStr& path, BtExceptionHandler& status);
/// The same from a stream.
BtNullable<MaskFileCameras> readRectangularMasks(std::istream& in, BtExceptionHandler& status);

/// Writes one file camera per connected camera whose masks are known (masks[i] not null), in
/// camera order, named names[i] when that is an identifier and unnamed otherwise, since a masks
/// file holds only identifiers; an import matches unnamed cameras by position. A camera of unknown
/// masks is left out, unless an import would match it by position before a camera written
/// unnamed: an empty unnamed camera then stands for it. Failures go onto status. After a
/// successful write, one warning names the cameras left out for unknown masks, and one those
/// written without their names.
void writeRectangularMasksFile(const BtStr& path, const BhDovraProtocol::RectangularMaskLists& masks,
                               const BtDArray<BtStr>& names, BtExceptionHandler& status);
/// The same to a stream, without the warning.
void writeRectangularMasks(std::ostream& out, const BhDovraProtocol::RectangularMaskLists& masks,
                           const BtDArray<BtStr>& names);

/// The file cameras' names in order; null names stay null.
BtDArray<BtStr> cameraMaskNames(const MaskFileCameras& cameras);

/// One element per connected camera: first the first file camera of the same name, then the
/// unnamed file cameras in file order to the cameras still without one, in camera order. File
/// cameras left over are ignored; connected cameras left over stay null.
CameraAssignment matchCamerasByName(const BtDArray<BtStr>& fileNames, const BtDArray<BtStr>& cameraNames);

/// The masks with the corners of each put in order (x1 <= x2, y1 <= y2) and, when region spans an
/// area (neither unset nor degenerate), each held to it (BhRectangularMask::clippedTo), so that a
/// host is sent only rectangles of its camera's image.
BtDArray<BhRectangularMask> orderedWithin(const BtDArray<BhRectangularMask>& masks, const BtGlobImageRegion& region);

/// Pushes a warning naming the connected cameras that assignment gives a file camera but whose
/// masks are not known yet (masks[i] null), which an import therefore leaves unchanged; nothing
/// when there are none.
void reportUnknownRectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks, const BtDArray<BtStr>& names,
                                   const CameraAssignment& assignment, BtExceptionHandler& status);

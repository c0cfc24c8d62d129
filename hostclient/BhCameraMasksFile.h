// BhCameraMasksFile: the writer and reader of camera-masks files ("*.msk").
#pragma once

#include <istream>
#include <ostream>

#include "hostclient/BhCameraMasksData.h"
#include "hostclient/BhScanner.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

// A masks file is the data-file header "Orvik Lumarin Camera Masks File", version 1.00, then one
// CAMERA block per camera with an optional NAME entry (an identifier, without quotes) and one
// RECTANGULAR_MASK block per mask holding START and END entries of two numbers each. Numbers are
// written with six significant digits.

/// A corner read from a masks file.
struct BhMaskPoint {
    float x = 0;
    float y = 0;
};

/// True when every camera can be written so that it reads back as itself: each name is null or
/// an identifier (a letter or "_", then letters, digits and "_"), and every mask corner is a
/// finite number. Otherwise false with "Camera name \"<name>\" is not an identifier, so it cannot
/// be written to a masks file." or "A mask of camera <n> has a corner that is not a finite
/// number." (n counting from 1 in list order) pushed on handler for the first camera that fails.
bool BhCheckCameraMasks(const BtDArray<BhCameraMasksData::Camera>& cameras, BtExceptionHandler& handler);

/// Writes the header and the CAMERA blocks, every line ending in a line feed; the stream's
/// formatting state is put back afterwards. When BhCheckCameraMasks fails nothing is written, the
/// stream's failbit is set and the result is false.
bool BhWriteCameraMasks(const BtDArray<BhCameraMasksData::Camera>& cameras, std::ostream& out);

/// Saves the cameras at path through a temporary file that replaces the old one only once it has
/// been written completely. True on success. Cameras that BhCheckCameraMasks refuses push its
/// reason and then "Unable to write <path>."; a path that cannot be opened for writing (a
/// directory, a file the process may not write, or a directory where no temporary file can be
/// created) pushes "Unable to open <path>."; a failure to write, flush, close or rename the
/// temporary file pushes "Unable to write <path>.". After any failure the file at path is as it
/// was.
bool BhWriteCameraMasksFile(const BtDArray<BhCameraMasksData::Camera>& cameras, const BtStr& path,
                            BtExceptionHandler& handler);

/// Reads a masks file from in, appending its cameras to cameras in file order. A wrong header
/// (messages on handler) stops the reading with no camera added. A camera whose NAME entry is
/// not an identifier ("Expecting identifier." or "Invalid identifier." on handler) is appended
/// without name and masks, and the next camera is read normally. Malformed entries, missing or
/// repeated entries and bad numbers are reported on the process-wide handler (see
/// BhReadMaskPoint); other tags are ignored. Callers decide success by whether the handler's
/// newest message is an error.
void BhReadCameraMasks(BtDArray<BhCameraMasksData::Camera>& cameras, std::istream& in, BtExceptionHandler& handler);

/// BhReadCameraMasks of the file at path. A file that does not open pushes "Unable to open
/// <path>."; a read error of the file system after opening pushes "Unable to read <path>." on
/// top of the reader's messages.
void BhReadCameraMasksFile(BtDArray<BhCameraMasksData::Camera>& cameras, const BtStr& path,
                           BtExceptionHandler& handler);

/// Reads the value entry key of the current section as two numbers. When key cannot be entered
/// or is no single value, the process-wide handler's messages are printed to the error stream
/// and cleared and the value counts as empty. Numbers that cannot be read ("No value given." or
/// "Invalid floating point value." on the process-wide handler) stay 0; text after two numbers
/// that were read gives the warning "Extra characters after value for <path name>.".
BhMaskPoint BhReadMaskPoint(BhScanner& scanner, const char* key);

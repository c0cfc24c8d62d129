// BhDovraAcquisition: the host's side of an acquisition request: reading what the client asks for, sending the fields.
#pragma once

#include <ostream>

#include "hostclient/BhDovraSegment.h"
#include "hostclient/BhSocketInterface.h"
#include "hostclient/server/BhDovraLiveFeatServer.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtTimecode.h"

namespace BhDovraProtocol {

/// Fields one request can ask for at most (field numbers are 16-bit).
constexpr int kMaxAcquisitionFields = 0x10000;
/// Glob runs one camera of a field can carry at most (their byte count is 16-bit).
constexpr int kMaxAcquiredSegments = (0xFFFF - 2) / 6;

/// The host application's acquisition.
class AcquisitionInterface {
public:
    /// The number of cameras that take part.
    virtual int cameraCount() = 0;
    /// A new request: per field from startField on whether its globs and its images are wanted
    /// (both lists hold one entry per field requested; a kind not asked for is all false), at the
    /// acquisition rate. The number of fields actually acquired.
    virtual int acquire(int startField, const BtDArray<bool>& globs, const BtDArray<bool>& images, int rate) = 0;
    /// The 16-bit values, one per camera, that the client sends after a request.
    virtual void cameraValues(const BtDArray<int>& values) = 0;

protected:
    ~AcquisitionInterface() = default;
};

/// Marks one field of a request as requested or not.
class SetElementFunction {
public:
    virtual void set(int index, bool requested) = 0;

protected:
    ~SetElementFunction() = default;
};

/// Reads one request and hands it to the application:
/// 1. the mode byte: '2' images ("Acquiring images\n"), '1' images and globs ("Acquiring
///    images\n", "Acquiring globs\n"), '0' globs ("Acquiring globs\n"); any other writes "Error:
///    invalid send images value\n" to errors and ends the request (false);
/// 2. the 16-bit start field ("start_field_id=<n>\n");
/// 3. per kind asked for, globs first, pairs of 16-bit counts (fields to skip, fields to take)
///    ended by 0xFFFF in place of a count to skip; the shorter list is filled up with fields not
///    requested; more than kMaxAcquisitionFields fields write "Error: too many fields
///    requested\n" to errors and end the request (false);
/// 4. "<fields> fields requested\n", the 16-bit rate ("acquisition_rate=<rate>\n"), "Sending
///    num_cams (<cameras>)\n", the application's acquire, "<count> real fields being
///    acquired\n", then the camera count goes to the client as 16 bits.
/// Progress lines go to progress. False when a read or the write fails.
bool serveAcquisitionRequest(BhSocketInterface& socket, AcquisitionInterface& application, std::ostream& progress,
                             std::ostream& errors);

/// After a request: while input is waiting, one 16-bit value per camera goes to the application,
/// then the next request is served (serveAcquisitionRequest). False when a read fails or a request
/// fails.
bool serveAcquisitionInput(BhSocketInterface& socket, AcquisitionInterface& application, std::ostream& progress,
                           std::ostream& errors);

/// What one camera recorded in one field.
struct AcquiredCamera {
    LiveFeatImage image;
    BtDArray<Segment> globs;
};

/// One recorded field.
struct AcquiredField {
    BtNullable<BtTimecode> timecode;
    bool hasImages = false;
    bool hasGlobs = false;
    /// One entry per camera.
    BtDArray<AcquiredCamera> cameras;
};

/// Sends the fields: per field its 16-bit number (startField plus its index), the 5 timecode
/// bytes when it has a timecode, '1' or '0' for images and for globs, then per camera (numbered
/// from 1 in the progress lines) with images "Sending image for camera <n>\n", 16-bit width and
/// height and the pixels, with globs "Sending globs for camera <n>\n", 0xFFFF, 16 bits of 6 x count
/// + 2, 16-bit count and the runs (row, column, length; at most kMaxAcquiredSegments). 0xFFFF ends
/// the fields. An image wider or higher than 65535 pixels, or without pixels, goes out as 0 x 0.
/// False when a write fails.
bool sendAcquiredFields(BhSocketInterface& socket, int startField, const BtDArray<AcquiredField>& fields,
                        std::ostream& progress);

}  // namespace BhDovraProtocol

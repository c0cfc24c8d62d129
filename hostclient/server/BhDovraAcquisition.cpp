// BhDovraAcquisition: the host's side of an acquisition request: reading what the client asks for, sending the fields.
#include "hostclient/server/BhDovraAcquisition.h"

#include <vector>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/server/BhDovraServerIO.h"

namespace BhDovraProtocol {

namespace {

// Serves the host's end of an acquisition exchange. serveAcquisitionRequest turns the client's
// skip and take counts into one flag per field, hands both lists to the application and answers
// with the camera count. serveAcquisitionInput repeats this while input is waiting, each time
// after a set of camera values. sendAcquiredFields writes recorded fields out, gathering each
// field header and each camera's data into one write. Reads follow the order on the wire, so a
// failure partway leaves the stream inside a request, and the caller gets false.
constexpr unsigned char kGlobsMode = '0';
constexpr unsigned char kImagesAndGlobsMode = '1';
constexpr unsigned char kImagesMode = '2';
/// Ends the field ranges, and the fields sent.
constexpr int kEndMarker = 0xFFFF;
// The largest side that fits the 16 bits in which a width or height is sent.
constexpr int kMaxSide = 0xFFFF;

/// Grows a list of field flags as fields are marked, doubling its size so that a long request
/// is not reallocated per field; the caller cuts the list to the fields marked.
class FieldListFunction : public SetElementFunction {
public:
    explicit FieldListFunction(BtDArray<bool>& fields) : fields(&fields) {}
    // Marking index 4 in a list of 4 makes it 8 long; index 0 in an empty list makes it 1 long.
    // The list's size therefore says nothing about how many fields were marked; readRanges keeps
    // that count.
    void set(int index, bool requested) override {
        if (index >= fields->size)
            fields->resize(index + 1 > 2 * fields->size ? index + 1 : 2 * fields->size);
        (*fields)[index] = requested;
    }

private:
    BtDArray<bool>* fields;
};

// Adds nothing to its base; which kind of field it marks depends only on the list it is built
// over.
class SetSendGlobsForFrameFunction final : public FieldListFunction {
public:
    using FieldListFunction::FieldListFunction;
};

class SetSendImagesForFrameFunction final : public FieldListFunction {
public:
    using FieldListFunction::FieldListFunction;
};

/// Reads the ranges of one kind; the field count through count.
bool readRanges(BhSocketInterface& socket, SetElementFunction& mark, int& count, std::ostream& errors) {
    // Counts skipped and taken fields alike, so it is also the index of the next field to mark.
    count = 0;
    for (;;) {
        const int skip = readSocketUShort(socket);
        if (skip < 0)
            return false;
        // The marker is recognised only in place of a skip count; a take count of 0xFFFF is an
        // ordinary number.
        if (skip == kEndMarker)
            return true;
        const int take = readSocketUShort(socket);
        if (take < 0)
            return false;
        // Checked before any field of the pair is marked, which limits how far a request can grow
        // the list. A total of exactly kMaxAcquisitionFields still passes.
        if (count + skip + take > kMaxAcquisitionFields) {
            errors << "Error: too many fields requested\n";
            return false;
        }
        // From count 0, a skip of 2 and a take of 3 mark fields 0 and 1 false and fields 2 to 4
        // true, leaving count at 5.
        for (int i = 0; i < skip; ++i)
            mark.set(count++, false);
        for (int i = 0; i < take; ++i)
            mark.set(count++, true);
    }
}

/// The list cut or padded with fields not requested to count entries.
void fitTo(BtDArray<bool>& fields, int count) {
    // Doubling leaves spare entries: five fields marked one by one end in a list of 8, which is
    // cut back here when count is 5.
    if (fields.size > count)
        fields.setSize(count);
    else
        fields.resize(count);
}

void append(std::vector<unsigned char>& out, int value) {
    unsigned char bytes[2];
    unsigned char* p = bytes;
    putUShort(p, value);
    out.insert(out.end(), bytes, bytes + 2);
}

}  // namespace

bool serveAcquisitionRequest(BhSocketInterface& socket, AcquisitionInterface& application, std::ostream& progress,
                             std::ostream& errors) {
    unsigned char mode = 0;
    if (!readSocketBytes(socket, &mode, 1))
        return false;
    const bool images = mode == kImagesMode || mode == kImagesAndGlobsMode;
    const bool globs = mode == kGlobsMode || mode == kImagesAndGlobsMode;
    if (!images && !globs) {
        errors << "Error: invalid send images value\n";
        return false;
    }
    if (images)
        progress << "Acquiring images\n";
    if (globs)
        progress << "Acquiring globs\n";
    const int start = readSocketUShort(socket);
    if (start < 0)
        return false;
    progress << "start_field_id=" << start << "\n";

    BtDArray<bool> globFields;
    BtDArray<bool> imageFields;
    // Each marker keeps a pointer to its list, so the lists are declared first and outlive the
    // markers.
    SetSendGlobsForFrameFunction markGlobs(globFields);
    SetSendImagesForFrameFunction markImages(imageFields);
    int globCount = 0;
    int imageCount = 0;
    // A kind not asked for has no ranges on the wire, not even an end marker, so nothing may be
    // read for it.
    if (globs && !readRanges(socket, markGlobs, globCount, errors))
        return false;
    if (images && !readRanges(socket, markImages, imageCount, errors))
        return false;
    // With 5 glob fields and 3 image fields both lists get 5 entries, and the last two image
    // entries are false.
    const int fields = globCount > imageCount ? globCount : imageCount;
    fitTo(globFields, fields);
    fitTo(imageFields, fields);
    progress << fields << " fields requested\n";

    const int rate = readSocketUShort(socket);
    if (rate < 0)
        return false;
    progress << "acquisition_rate=" << rate << "\n";
    const int cameras = application.cameraCount();
    progress << "Sending num_cams (" << cameras << ")\n";
    // Runs before the answer is written, so the client hears back only after the application has
    // taken the request. The number acquired goes to the progress output, not to the client.
    const int acquired = application.acquire(start, globFields, imageFields, rate);
    progress << acquired << " real fields being acquired\n";
    return writeUShort(socket, cameras);
}

bool serveAcquisitionInput(BhSocketInterface& socket, AcquisitionInterface& application, std::ostream& progress,
                           std::ostream& errors) {
    // Asked only between sets: once a set has begun, its values and the request behind them are
    // read to the end, even if the rest has yet to arrive.
    while (socket.readableNow()) {
        BtDArray<int> values;
        values.resize(application.cameraCount());
        for (int i = 0; i < values.size; ++i) {
            // The application sees the values only when all have arrived; a failed read discards
            // those before it.
            values[i] = readSocketUShort(socket);
            if (values[i] < 0)
                return false;
        }
        application.cameraValues(values);
        if (!serveAcquisitionRequest(socket, application, progress, errors))
            return false;
    }
    return true;
}

bool sendAcquiredFields(BhSocketInterface& socket, int startField, const BtDArray<AcquiredField>& fields,
                        std::ostream& progress) {
    for (int f = 0; f < fields.size; ++f) {
        const AcquiredField& field = fields[f];
        std::vector<unsigned char> bytes;
        // The number comes from the position in the list, so the entries must be consecutive
        // fields.
        append(bytes, startField + f);
        // The field header takes 4 bytes without a timecode and 9 with one, the timecode lying
        // between the number and the two flags.
        if (!field.timecode.isNull) {
            unsigned char tc[kTimecodeBytes];
            unsigned char* p = tc;
            putTimecode(p, field.timecode.value);
            bytes.insert(bytes.end(), tc, tc + kTimecodeBytes);
        }
        bytes.push_back(field.hasImages ? '1' : '0');
        bytes.push_back(field.hasGlobs ? '1' : '0');
        if (!writeBytes(socket, bytes.data(), static_cast<int>(bytes.size())))
            return false;
        for (int c = 0; c < field.cameras.size; ++c) {
            const AcquiredCamera& camera = field.cameras[c];
            bytes.clear();
            if (field.hasImages) {
                progress << "Sending image for camera " << c + 1 << "\n";
                const LiveFeatImage& image = camera.image;
                // An unusable image still sends its two sizes, as zeros, so that the client's
                // reading stays in step.
                const bool usable = image.pixels != nullptr && image.width > 0 && image.height > 0 &&
                                    image.width <= kMaxSide && image.height <= kMaxSide;
                append(bytes, usable ? image.width : 0);
                append(bytes, usable ? image.height : 0);
                if (usable)
                    bytes.insert(bytes.end(), image.pixels, image.pixels + image.width * image.height);
            }
            if (field.hasGlobs) {
                progress << "Sending globs for camera " << c + 1 << "\n";
                // The limit is 10922 runs, whose byte count of 6 * 10922 + 2 = 65534 still fits 16
                // bits; runs beyond it are left out.
                const int count = camera.globs.size < kMaxAcquiredSegments ? camera.globs.size : kMaxAcquiredSegments;
                append(bytes, kEndMarker);
                // The bytes that follow this number: 2 for the count and 6 for each run, so 3 runs
                // give 20.
                append(bytes, 6 * count + 2);
                append(bytes, count);
                for (int i = 0; i < count; ++i) {
                    append(bytes, camera.globs[i].row);
                    append(bytes, camera.globs[i].column);
                    append(bytes, camera.globs[i].length);
                }
            }
            if (!writeBytes(socket, bytes.data(), static_cast<int>(bytes.size())))
                return false;
        }
    }
    // Stands where the next field's number would be, so an empty list sends the marker alone.
    return writeUShort(socket, kEndMarker);
}

}  // namespace BhDovraProtocol

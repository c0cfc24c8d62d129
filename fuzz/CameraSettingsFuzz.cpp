// Fuzz target: the camera-settings reader, over its three entries: the bare text, the result reply
// and the legacy length-prefixed reply. The first byte chooses the entry.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include "hostclient/BhDovraCameraSettingsReader.h"
#include "hostclient/BhDovraCameraSettingsRequest.h"
#include "hostclient/BhDovraCameraSettingsWriter.h"

namespace {

using namespace BhDovraProtocol;

class Quiet final : public ErrorHandler {
public:
    void error(const std::string&) override { ++errors; }
    void warning(const std::string&) override {}
    int errors = 0;
};

// The bytes of a legacy reply as the host set delivers them.
class Bytes final : public ReadWriteInterface {
public:
    Bytes(const uint8_t* data, size_t size) : data(data), size(size) {}
    int read(void* buffer, int n) override {
        const size_t count = std::min(static_cast<size_t>(n < 0 ? 0 : n), size - position);
        std::memcpy(buffer, data + position, count);
        position += count;
        return static_cast<int>(count);
    }
    int write(const void*, int n) override { return n; }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

std::string written(const BtVec<BhCameraSettings>& cameras) {
    std::ostringstream out;
    out << '[';
    PrintCameraToArrayVisitor visitor(out);
    for (const BhCameraSettings& camera : cameras)
        visitor.visit(camera);
    out << ']';
    return out.str();
}

BtVec<BhCameraSettings> readBack(const std::string& text) {
    BtVec<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    Quiet quiet;
    const char* cursor = text.c_str();
    if (!readCameraArray(cursor, builder, quiet) || quiet.errors != 0)
        std::abort();
    return cameras;
}

// The writer gives numbers six significant digits: b must be a within half a unit of the sixth
// digit of a, and within the rounding of the type it is read into (smallest denormal included).
template <class T>
bool sameToSixDigits(T a, T b) {
    const double slack = 5e-6 + 2.0 * std::numeric_limits<T>::epsilon();
    return std::fabs(static_cast<double>(b) - static_cast<double>(a)) <=
           slack * std::fabs(static_cast<double>(a)) + std::numeric_limits<T>::denorm_min();
}

bool sameRegion(const BtGlobImageRegion& a, const BtGlobImageRegion& b) {
    return sameToSixDigits(a.xMin, b.xMin) && sameToSixDigits(a.xMax, b.xMax) && sameToSixDigits(a.yMin, b.yMin) &&
           sameToSixDigits(a.yMax, b.yMax);
}

// A bound that is not written reads back as no bound.
bool sameBound(double a, double b, double none) { return a == none ? b == none : sameToSixDigits(a, b); }

// Cameras that were read must write as a text that reads back as the same cameras: every name
// byte for byte (a null camera name as the empty one), every number to the writer's six digits,
// precision and disabled flag exactly. Writing what was read back again changes no byte.
void checkRoundTrip(const BtVec<BhCameraSettings>& cameras) {
    const std::string text = written(cameras);
    const BtVec<BhCameraSettings> again = readBack(text);
    if (again.size() != cameras.size())
        std::abort();
    for (size_t i = 0; i < cameras.size(); ++i) {
        const BhCameraSettings& a = cameras[i];
        const BhCameraSettings& b = again[i];
        if (std::strcmp(a.name.cStr(), b.name.cStr()) != 0 || a.disabled != b.disabled ||
            !sameRegion(a.imageRegion, b.imageRegion) || !sameRegion(a.acquireImageRegion, b.acquireImageRegion) ||
            a.numberSettings.size() != b.numberSettings.size())
            std::abort();
        for (size_t k = 0; k < a.numberSettings.size(); ++k) {
            const NumberSetting& x = a.numberSettings[k];
            const NumberSetting& y = b.numberSettings[k];
            if (x.name != y.name || x.precision != y.precision || !sameToSixDigits(x.value, y.value) ||
                !sameBound(x.minimum, y.minimum, -DBL_MAX) || !sameBound(x.maximum, y.maximum, DBL_MAX))
                std::abort();
        }
    }
    const std::string second = written(again);
    if (written(readBack(second)) != second)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cerr.rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    const int entry = data[0] % 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    BtVec<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    bool read = false;
    if (entry == 0) {
        Quiet quiet;
        const char* cursor = text.c_str();
        read = readCameraArray(cursor, builder, quiet);
        if (read && quiet.errors != 0)
            std::abort();
        if (cursor < text.c_str() || cursor > text.c_str() + text.size())
            std::abort();
    } else if (entry == 1) {
        read = parseCameraSettingsResult(BtStr(text.c_str()), builder);
    } else {
        Bytes bytes(data + 1, size - 1);
        BtExceptionHandler status;
        read = readSettings(builder, bytes, status);
    }
    if (read)
        checkRoundTrip(cameras);
    return 0;
}

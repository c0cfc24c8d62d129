// Fuzz target: the camera-settings reader, over its three entries: the bare text, the result reply
// and the legacy length-prefixed reply. The first byte chooses the entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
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

// Cameras that were read must write as a text that reads back as the same number of cameras.
void checkRoundTrip(const BtVec<BhCameraSettings>& cameras) {
    std::ostringstream out;
    out << '[';
    PrintCameraToArrayVisitor visitor(out);
    for (const BhCameraSettings& camera : cameras)
        visitor.visit(camera);
    out << ']';
    const std::string text = out.str();
    BtVec<BhCameraSettings> again;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(again);
    Quiet quiet;
    const char* cursor = text.c_str();
    if (!readCameraArray(cursor, builder, quiet) || again.size() != cameras.size())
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

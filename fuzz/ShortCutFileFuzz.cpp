// Fuzz target: the reader of short-cut files over file-like input fed in chunks chosen by the
// first byte; what it reads (up to an error) is written, read again and must come back the same, and writing that
// must give the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/ChunkedInput.h"
#include "toolkit/BtExceptionHandler.h"
#include "widgets/BwShortCutFile.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwKeyNames.h"

namespace {

// Inputs beyond this are not more interesting, only slower.
constexpr size_t kMaxInputBytes = 64 * 1024;
constexpr uint8_t kChunkMask = 0x07;

std::string written(const BtDArray<BwShortCutSection>& sections) {
    std::ostringstream out;
    if (!BwWriteShortCutFile(out, kBwShortCutFileId, sections)) {
        std::abort();
    }
    return out.str();
}

// Letter keys are written as their upper-case letter, so a file's "q" comes back as "Q".
bool sameSections(const BtDArray<BwShortCutSection>& a, const BtDArray<BwShortCutSection>& b) {
    if (a.size != b.size) {
        return false;
    }
    for (int i = 0; i < a.size; ++i) {
        if (a[i].function != b[i].function || a[i].noKey != b[i].noKey || a[i].modifiers != b[i].modifiers ||
            BwToUpperKeysym(a[i].keysym) != BwToUpperKeysym(b[i].keysym)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInputBytes) {
        return 0;
    }
    const size_t chunk = data[0] & kChunkMask;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    BtDArray<BwShortCutSection> first;
    BtExceptionHandler handler;
    ChunkedInput in(text, chunk == 0 ? text.size() : chunk);
    // Whatever was read, also before an error, must survive writing.
    BwReadShortCutFile(in, kBwShortCutFileId, first, handler);
    const std::string firstText = written(first);
    BtDArray<BwShortCutSection> second;
    BtExceptionHandler secondHandler;
    std::istringstream back(firstText);
    if (!BwReadShortCutFile(back, kBwShortCutFileId, second, secondHandler) || secondHandler.hasMessages() ||
        !sameSections(first, second) || written(second) != firstText) {
        std::abort();
    }
    return 0;
}

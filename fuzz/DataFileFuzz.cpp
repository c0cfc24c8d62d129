// Fuzz target: a data file's header and all its tagged entries, nested blocks read again, fed in
// chunks chosen by the first byte and compared with reading the same text at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <string>
#include <vector>

#include "tests/support/ChunkedInput.h"
#include "toolkit/BtBlockBody.h"
#include "toolkit/BtDataFileHeader.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTaggedEntry.h"

namespace {

// Inputs beyond this are not more interesting, only slower.
constexpr size_t kMaxInputBytes = 64 * 1024;
// Block bodies are read again down to this depth, as the readers of nested files do.
constexpr int kMaxNesting = 64;

const char* const kId = "Orvik Lumarin Camera Masks File";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void checkTrimmed(const BtStr& text) {
    text.checkTerminator();
    const int n = text.length();
    if (n > 0 && (isSpace(text.cStr()[0]) || isSpace(text.cStr()[n - 1])))
        std::abort();
}

// Reads every entry; the result lists them (and the error that ended the reading, if any).
std::vector<std::string> readEntries(std::istream& in, size_t inputSize, int depth) {
    std::vector<std::string> seen;
    for (;;) {
        BtStr tag;
        BtStr value;
        bool isValue = false;
        BtExceptionHandler handler;
        if (!BtReadTaggedEntry(in, tag, value, &isValue, handler)) {
            if (!handler.newestIsError())
                std::abort();
            seen.push_back(std::string("error ") + handler.top()->text().cStr());
            return seen;
        }
        if (tag.isNull())
            return seen;
        if (static_cast<size_t>(value.length()) > inputSize)
            std::abort();
        checkTrimmed(tag);
        value.checkTerminator();
        if (isValue) {
            checkTrimmed(value);
        } else if (depth < kMaxNesting) {
            BtISStream body(value.cStr());
            readEntries(body, inputSize, depth + 1);
        }
        seen.push_back((isValue ? "value " : "block ") + std::string(tag.cStr()) + "\n" + value.cStr());
    }
}

// Reads text at once and in chunks, after its header when withHeader; false when the header was
// refused, so the caller reads the text again from its start.
bool readBoth(const std::string& text, size_t chunk, bool withHeader) {
    BtISStream whole(text.c_str());
    ChunkedInput chunked(text, chunk);
    if (withHeader) {
        BtExceptionHandler wholeHeader;
        BtExceptionHandler chunkedHeader;
        BtReadDataFileHeader(whole, kId, wholeHeader, 1.0f);
        BtReadDataFileHeader(chunked, kId, chunkedHeader, 1.0f);
        if (wholeHeader.hasMessages() != chunkedHeader.hasMessages())
            std::abort();
        if (wholeHeader.hasMessages())
            return false;
    }
    if (readEntries(whole, text.size(), 0) != readEntries(chunked, text.size(), 0))
        std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInputBytes)
        return 0;
    const size_t chunk = 1 + (data[0] & 7);
    const bool withHeader = (data[0] & 8) != 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The in-memory stream ends at a NUL; the chunked one is given the same text.
    text.resize(std::strlen(text.c_str()));
    if (!readBoth(text, chunk, withHeader))
        readBoth(text, chunk, false);

    BtExceptionHandler handler;
    BtBlockEnd end{};
    const char* start = text.c_str();
    const bool found = BtFindBlockEnd(start, "FUZZ", handler, end);
    if (found == handler.hasMessages() || end.closingBrace < start || end.next < end.closingBrace ||
        end.next > start + text.size())
        std::abort();
    return 0;
}

// Fuzz target: the readers of the directory history and directory configuration files, with the
// property that whatever they read is written so that it reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "toolkit/BtDirConfig.h"
#include "toolkit/BtDirHistLib.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"

namespace {

// Inputs beyond this length add nothing but time.
constexpr size_t kMaxInputBytes = 4096;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "round trip broken: %s\n", what);
        std::abort();
    }
}

void fuzzHistory(const std::string& text) {
    BtDirHistLib history;
    BtISStream in(text.c_str());
    BtExceptionHandler handler;
    if (!history.read(in, handler)) {
        require(handler.newestIsError(), "failure without a reason");
        return;
    }
    std::ostringstream first;
    require(history.write(first, handler), "history write");
    BtDirHistLib again;
    const std::string firstText = first.str();
    BtISStream reread(firstText.c_str());
    require(again.read(reread, handler), "history reread");
    std::ostringstream second;
    require(again.write(second, handler), "history rewrite");
    require(firstText == second.str(), "history text");
}

void fuzzConfig(const std::string& text) {
    BtDLList<BtStr> names;
    BtISStream in(text.c_str());
    BtExceptionHandler handler;
    if (!BtDirConfig::read(names, in, handler)) {
        require(handler.newestIsError(), "failure without a reason");
        return;
    }
    std::ostringstream first;
    require(BtDirConfig::write(names, first, handler), "config write");
    BtDLList<BtStr> again;
    const std::string firstText = first.str();
    BtISStream reread(firstText.c_str());
    require(BtDirConfig::read(again, reread, handler), "config reread");
    std::ostringstream second;
    require(BtDirConfig::write(again, second, handler), "config rewrite");
    require(firstText == second.str(), "config text");
}

}  // namespace

// Input: one byte choosing the reader (even: history, odd: configuration), then the file's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInputBytes) {
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.substr(0, text.find('\0'));
    if (data[0] % 2 == 0) {
        fuzzHistory(text);
    } else {
        fuzzConfig(text);
    }
    return 0;
}

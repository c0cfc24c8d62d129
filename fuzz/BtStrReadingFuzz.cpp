// Fuzz target: BtStr's line and word readers and its conversions over file-like input, fed in
// chunks chosen by the first byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/ChunkedInput.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTextValidator.h"

namespace {

// Inputs beyond this are not more interesting, only slower.
constexpr size_t kMaxInputBytes = 64 * 1024;

// The converted values are dropped: a run fails only if a conversion crashes or checkTerminator
// objects, so text that is no number is ordinary input here.
void checkValue(const BtStr& text) {
    double d = 0;
    float f = 0;
    long l = 0;
    int i = 0;
    bool b = false;
    text.toDouble(&d);
    text.toDouble(&d, true);
    text.toFloat(&f);
    text.toLong(&l);
    text.toInt(&i);
    text.toHexInt(&i);
    text.toBool(&b);
    TextValidator silent("Dummy Name");
    silent.checkFloat(text, &f, 0, 100);
    silent.checkInt(text, &i, -5, 5);
    const BtStr wrapped = text.wrap(70, 8);
    wrapped.checkTerminator();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInputBytes)
        return 0;
    // The remainder keeps the chunk between 1 and 8, never 0: a first byte of 11 gives 1 + 3 = 4.
    const size_t chunk = 1 + data[0] % 8;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    ChunkedInput lines(text, chunk);
    size_t consumed = 0;
    for (;;) {
        BtStr line;
        line.readLine(lines);
        if (line.isNull())
            break;
        if (line.findChar('\n'))
            std::abort();
        // Lines are disjoint pieces of the text, so their lengths together cannot exceed its size;
        // a larger sum means characters were repeated or made up.
        consumed += static_cast<size_t>(line.length());
        if (consumed > text.size())
            std::abort();
        checkValue(line);
    }

    BtISStream words(text.c_str());
    // Each word uses up at least one character, so three characters allow at most three words and
    // the fourth pass must fail; the guard also bounds a stream that never does.
    for (int guard = 0; guard <= static_cast<int>(text.size()); ++guard) {
        BtStr word;
        words >> word;
        if (words.fail())
            break;
        if (word.length() == 0)
            std::abort();
        checkValue(word);
    }
    return 0;
}

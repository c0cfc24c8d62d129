// JsonFuzz: any text that reads as a BtJSonValue writes to a text that reads back as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtJSonNumberText.h"
#include "toolkit/BtJSonParser.h"
#include "toolkit/BtJSonValue.h"
#include "toolkit/BtOSStream.h"

namespace {

// Larger inputs only make the run slower; protocol messages of interest are far smaller.
constexpr size_t kMaxInputBytes = 64 * 1024;

// The writer's number text, which must be printf's.
std::string numberText(double value) {
    char text[BtJSonNumberText::kMaxLength];
    BtJSonNumberText::format(value, text);
    char expected[BtJSonNumberText::kMaxLength];
    snprintf(expected, sizeof expected, "%g", value);
    if (strcmp(text, expected) != 0) {
        abort();
    }
    return text;
}

// Equal as the dialect can tell: numbers by their six-digit text, the rest exactly.
bool sameValue(const BtJSonValue& a, const BtJSonValue& b) {
    if (a.type != b.type) {
        return false;
    }
    switch (a.type) {
    case BtJSonValue::Null:
        return true;
    case BtJSonValue::Number:
        return numberText(a.number) == numberText(b.number);
    case BtJSonValue::String:
        return *a.string == *b.string;
    case BtJSonValue::Array:
        if (a.array->size != b.array->size) {
            return false;
        }
        for (int i = 0; i < a.array->size; ++i) {
            if (!sameValue((*a.array)[i], (*b.array)[i])) {
                return false;
            }
        }
        return true;
    case BtJSonValue::Object: {
        if (a.object->size() != b.object->size()) {
            return false;
        }
        auto j = b.object->begin();
        for (auto i = a.object->begin(); i != a.object->end(); ++i, ++j) {
            if (i->first != j->first || !sameValue(i->second, j->second)) {
                return false;
            }
        }
        return true;
    }
    }
    return false;
}

std::string writtenText(const BtJSonValue& value, bool& ok) {
    BtOSStream stream;
    BtExceptionHandler handler;
    ok = BtWriteJSonValue(stream, value, handler);
    // A refusal always says why; a success says nothing.
    if (ok == handler.hasMessages()) {
        abort();
    }
    BtStr text = stream.text();
    return std::string(text.cStr(), size_t(text.length()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInputBytes) {
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    BtJSonParser::IgnoreErrorHandler ignore;

    BtJSonParser parser(input.c_str(), ignore);
    BtJSonValue first;
    bool parsed = BtParseJSonValue(parser, first);

    // Skipping reads exactly what building a tree reads.
    BtJSonParser skipper(input.c_str(), ignore);
    if (skipper.skipValue() != parsed || (parsed && skipper.cursor != parser.cursor)) {
        abort();
    }
    if (!parsed) {
        return 0;
    }

    bool written = false;
    const std::string text = writtenText(first, written);
    if (!written) {
        return 0;
    }
    BtJSonParser again(text.c_str(), ignore);
    BtJSonValue second;
    if (!BtParseJSonValue(again, second) || *again.cursor != '\0' || !sameValue(first, second)) {
        abort();
    }
    bool rewritten = false;
    if (writtenText(second, rewritten) != text || !rewritten) {
        abort();
    }
    return 0;
}

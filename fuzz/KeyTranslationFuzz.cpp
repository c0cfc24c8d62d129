// Fuzz target: key translations and key names as a short-cut file or a user would give them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtStr.h"
#include "widgets/BwKeyNames.h"

namespace {

// Longer texts add nothing but time.
constexpr size_t kMaxTextBytes = 512;
constexpr int kKnownModifiers = ShiftMask | ControlMask | Mod1Mask;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxTextBytes)
        return 0;
    // Exactly the text's bytes and its terminator, so a read past the end is an overflow.
    const size_t length = strnlen(reinterpret_cast<const char*>(data), size);
    char* text = static_cast<char*>(malloc(length + 1));
    memcpy(text, data, length);
    text[length] = '\0';

    KeySym keysym = 0;
    int modifiers = 0;
    BwParseKeyTranslation(text, &keysym, &modifiers);
    if ((modifiers & ~kKnownModifiers) != 0) {
        fprintf(stderr, "modifiers 0x%x outside Shift, Control and Mod1 for \"%s\"\n", modifiers, text);
        abort();
    }
    BwAcceleratorToTranslation(text);
    const BtStr name(text);
    KeySym named = 0;
    if (BwKeysymFromDisplayName(name, &named))
        BwKeyDisplayName(named, true);
    BwKeysymFromXName(name, &named);
    BwIsValidKeyName(name);
    free(text);
    return 0;
}

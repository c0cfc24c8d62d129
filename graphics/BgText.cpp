// BgText: the text hooks through which the GL layer draws and measures text, and the font size.
#include "graphics/BgText.h"

namespace {

// Forwards text drawing and measuring to installed function pointers, so callers need not know
// which font is in use. Each call tests its own pointer first, so a partly filled set works as
// well as a full one. The font size index and scale are plain stored values, kept apart from the
// hooks and unchanged when these are replaced.
BgTextHooks hooks = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
int fontSizeIndex = 0;
float fontScale = 1.0f;

int measure(int (*hook)()) {
    return hook != nullptr ? hook() : 0;
}

}  // namespace

void BgSetTextHooks(void (*drawString)(const char*), int (*lineHeight)(),
                    int (*stringWidth)(const char*), int (*ascent)(), int (*maxAscent)(),
                    int (*descent)()) {
    // The order must match the struct's fields: four of the six pointers share the type int (*)(),
    // so a swapped pair would still compile.
    hooks = {drawString, lineHeight, stringWidth, ascent, maxAscent, descent};
}

BgTextHooks BgGetTextHooks() {
    return hooks;
}

void BgDrawString(const char* text) {
    if (hooks.drawString != nullptr)
        hooks.drawString(text);
}

int BgTextLineHeight() {
    return measure(hooks.lineHeight);
}

int BgTextWidth(const char* text) {
    return hooks.stringWidth != nullptr ? hooks.stringWidth(text) : 0;
}

int BgTextAscent() {
    return measure(hooks.ascent);
}

int BgTextMaxAscent() {
    return measure(hooks.maxAscent);
}

int BgTextDescent() {
    return measure(hooks.descent);
}

void BgSetFontSizeIndex(int index) {
    fontSizeIndex = index;
}

int BgFontSizeIndex() {
    return fontSizeIndex;
}

void BgSetFontScale(float scale) {
    fontScale = scale;
}

float BgFontScale() {
    return fontScale;
}

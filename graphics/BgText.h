// BgText: the text hooks through which the GL layer draws and measures text, and the font size.
#pragma once

/// The six text operations of the GL window's font, installed by the GL widget.
struct BgTextHooks {
    void (*drawString)(const char* text);
    int (*lineHeight)();
    int (*stringWidth)(const char* text);
    int (*ascent)();
    int (*maxAscent)();
    int (*descent)();
};

/// Installs the six hooks, in this order; a null hook draws nothing and measures 0.
void BgSetTextHooks(void (*drawString)(const char*), int (*lineHeight)(),
                    int (*stringWidth)(const char*), int (*ascent)(), int (*maxAscent)(),
                    int (*descent)());
/// The installed hooks; all null until BgSetTextHooks.
BgTextHooks BgGetTextHooks();

/// Draws text at the current raster position through the installed hook.
void BgDrawString(const char* text);
int BgTextLineHeight();
/// Width of text in pixels.
int BgTextWidth(const char* text);
int BgTextAscent();
int BgTextMaxAscent();
int BgTextDescent();

/// Index into the font sizes of the GL window's font (12, 18, 24, 30, 36, 48, 64); 0 at start.
void BgSetFontSizeIndex(int index);
int BgFontSizeIndex();
/// Multiplier of the font size; 1 at start.
void BgSetFontScale(float scale);
float BgFontScale();

// BgColor*: colours, the colour mask, blending and the clear colour of the GL layer.
#pragma once

// Colours are 0x00BBGGRR: red in the low byte.

/// Lighting off, then glColor4ub of ((colour | alpha << 24) & ~clearMask) | setBits, the bytes
/// taken from the low one up as red, green, blue and alpha.
void BgSetColorAlpha(unsigned int colour, unsigned int alpha);
/// BgSetColorAlpha (colour, 255).
void BgSetColor(unsigned int colour);
/// The mask pair applied by BgSetColorAlpha: bits cleared, then bits set; (0, 0) at start.
void BgSetColorMask(unsigned int clearMask, unsigned int setBits);
void BgGetColorMask(unsigned int* clearMask, unsigned int* setBits);
/// (colour & ~clearMask) | setBits.
unsigned int BgApplyColorMask(unsigned int colour);
/// glClearColor of 0xAABBGGRR, each byte / 255.
void BgSetClearColor(unsigned int colour);
/// The clear colour as 0xAABBGGRR, each component clamped to [0, 1] and rounded to a byte.
unsigned int BgGetClearColor();

// Blend factor indexes: 0 zero, 1 one, 2 dst colour, 3 src colour, 4 one minus dst colour,
// 5 one minus src colour, 6 src alpha, 7 one minus src alpha, 8 dst alpha, 9 one minus dst
// alpha, 10 src alpha saturate, 11 constant colour.

/// glBlendFunc of the two factor indexes; blending is disabled exactly for (1, 0), enabled
/// otherwise. An index outside the table changes nothing.
void BgBlendFunc(int source, int destination);
/// glColorMask (red, green, blue, alpha).
void BgColorMask(bool red, bool green, bool blue, bool alpha);
/// glIndexi: the colour index in colour-index mode.
void BgSetColorIndex(int index);
/// glClearIndex.
void BgSetClearIndex(int index);

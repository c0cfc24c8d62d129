// BtColor*: colours packed in one int, blended, built from components and read from text.
#pragma once

#include "toolkit/BtStr.h"

// The blend and pack functions take bits 0-7 as red, 8-15 as green and 16-23 as blue
// (0x00BBGGRR). The component and text functions take the bytes at bits 16-23, 8-15 and 0-7 in
// that order (0x00RRGGBB as written in "#rrggbb").

/// rgb = per channel (bits 0-7, 8-15, 16-23) (a's byte / 255) x (1 - t) + (b's byte / 255) x t,
/// clamped to [0, 1].
void BtBlendColor(float rgb[3], int a, int b, float t);
/// BtBlendColor, each channel x 255 truncated and packed back in the same positions.
int BtBlendColorPacked(int a, int b, float t);
/// (int)(red x 255 + 0.5) at bits 0-7, green at 8-15, blue at 16-23 (values in 0..1).
int BtPackColor(float red, float green, float blue);
/// The bytes at bits 0-7, 8-15 and 16-23, each / 255.
void BtUnpackColor(float* red, float* green, float* blue, int c);
/// The bytes at bits 16-23, 8-15 and 0-7.
void BtColorComponents(unsigned char* first, unsigned char* second, unsigned char* third, int c);
/// *out = (first << 16) | (second << 8) | third, each taken as one byte.
void BtMakeColor(int* out, int first, int second, int third);
/// "#%02x%02x%02x" with the bytes at bits 16-23, 8-15 and 0-7 (lower-case hexadecimal).
BtStr BtFormatColor(int c);
/// Reads a colour after any leading white space: "#" and exactly six hexadecimal digits, read as
/// the bytes at bits 16-23, 8-15 and 0-7, or "0x" and one or more hexadecimal digits, read as one
/// number; either must be followed by the end of the text or white space ("0X" is refused). On
/// success *value is the colour, *start the index of the "#" or "0" and *end the index just
/// after the last digit; a "0x" number above 0x7fffffff does not fit and fails. On failure
/// nothing is written.
bool BtParseColorString(int* value, int* start, int* end, const char* text);
/// BtParseColorString, true only when the colour is the whole text (no white space around it).
bool BtParseColorText(int* value, const char* text);

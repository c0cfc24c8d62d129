// BgTextCut: a line of outside text cut to a width in pixels, visibly and never mid-character.
#pragma once

#include "toolkit/BtStr.h"

/// What a cut line ends in.
constexpr const char* kTextCutMark = "...";

/// The line when BgTextWidth gives it at most width pixels; else its longest leading part that,
/// followed by kTextCutMark, is at most width wide, the mark appended. The cut falls between
/// characters as the fonts read them: never inside a well-formed UTF-8 sequence nor inside an
/// escape "\x" and two hex digits that BtStr::printable writes for a byte it cannot show. When
/// not even the mark fits, the mark alone. The null string gives the null string.
BtStr BgCutTextToWidth(const BtStr& line, int width);

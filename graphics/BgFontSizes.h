// BgFontSizes: the point sizes of the GL window's font.
#pragma once

#include "toolkit/BtDArray.h"

/// The sizes that the font size index of the GL layer selects, index 0 to 6.
constexpr int kBgFontSizeCount = 7;
extern const int kBgFontSizes[kBgFontSizeCount];

/// The font size index of the GL layer (BgFontSizeIndex) kept inside 0 to 6.
int BgCurrentFontSizeIndex();

/// The size of the list nearest to points; the smaller one on a tie.
int nearestFontSize(int points);
/// The index of nearestFontSize.
int nearestFontSizeIndex(int points);
/// Replaces sizes by the seven sizes in order.
void listFontSizes(BtDArray<int>& sizes);

// ScaleInput: clicks in the trough of a scale with a text field, with real pointer input.
#pragma once

// The harness brings the test framework in before the X headers.
#include "tests/support/XtTestApp.h"
#include "widgets/BwScaleText.h"

/// The scroll bar inside the scale, where the slider and its trough are; null before create.
Widget ScaleBar(const BwScaleText& scale);
/// XTest: a click in the trough ten pixels from its upper end (or its lower one), which pages the
/// slider toward that end, or with Control held moves it onto that end. The caller makes sure the
/// slider does not stand where the click lands.
void ClickScaleTrough(const BwScaleText& scale, bool upper, bool toTheEnd);
/// Where the slider stands within its range, from 0 (lower end) to 1 (upper end).
double ScaleSliderShare(const BwScaleText& scale);
/// A click in the trough on the side of the slider with more room, away from it; true when that
/// is the upper side.
bool ClickScaleTroughAwayFromTheSlider(const BwScaleText& scale);

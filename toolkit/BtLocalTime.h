// BtLocalTimeNow: the local time now as a broken-down time.
#pragma once

#include <ctime>

/// Fills out with the local time now (time, then localtime_r). False, with out all zero, when
/// the conversion fails.
bool BtLocalTimeNow(std::tm& out);

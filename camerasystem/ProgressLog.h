// logProgress: the time-stamped lines with which the camera system's long host sequences report their steps.
#pragma once

#include <ctime>
#include <string>

/// "hh:mm:ss.mmm: text" and a line feed: the hours, minutes and seconds of localTime and the
/// milliseconds (0..999), each zero-padded to two or three digits. A null text counts as empty.
std::string progressLine(const std::tm& localTime, int milliseconds, const char* text);

/// Writes progressLine of the local wall-clock time now to the error stream.
void logProgress(const char* text);

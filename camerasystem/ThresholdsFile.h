// ThresholdsFile: the file that holds one threshold per camera of a connection ("*.thr").
#pragma once

#include <iosfwd>

#include "hostclient/BhDovraWire.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

// A thresholds file is the data-file header "Orvik Lumarin Camera Thresholds File", version 1.00,
// then one line "THRESHOLDS:" followed by a blank and the decimal value of every camera in camera
// order (element 0 is camera 1). The body is tagged text: a value may continue on the next line
// after a "\", blank lines and "#" lines are skipped.

/// How scanThresholdValues ended.
enum class ThresholdScan {
    /// Every value was taken.
    kComplete,
    /// Something is no integer; the integer scanner's message is on the handler.
    kNotInteger,
    /// A value lies outside BhDovraProtocol::kMinThreshold to kMaxThreshold (0 to 255); no
    /// message is pushed.
    kOutOfRange,
};

/// Takes the integers of a THRESHOLDS value, separated by any white space, into list (which is
/// replaced) until the value is used up or one cannot be taken: the values before it stay.
ThresholdScan scanThresholdValues(BtStr value, BtDArray<int>& list, BtExceptionHandler& handler);

/// Writes the header and the THRESHOLDS line, every line ending in a line feed.
void writeThresholds(const BtDArray<int>& thresholds, std::ostream& out);

/// Reads a thresholds file from in. A wrong header (the header reader's messages on handler) reads
/// nothing. Every complete THRESHOLDS entry replaces thresholds, so the last complete one wins; an
/// entry holding something that is no integer (the integer scanner's message) or a value outside
/// 0 to 255 ("Invalid threshold value.") ends the reading and leaves thresholds as the entries
/// before it made it. Another tag gives the warning "Unknown keyword '<tag>'." and reading goes on;
/// a syntax error of the tagged text ends the reading with the reader's message. True when no
/// error was pushed.
bool readThresholds(BtDArray<int>& thresholds, std::istream& in, BtExceptionHandler& handler);

/// Saves thresholds at path through a temporary file that replaces the old one only once it has
/// been written completely, so a failed save leaves the old file as it was. Problems go to the
/// process-wide handler: the reasons of BtCheckWritable; "Could not create <path>" when no
/// temporary file can be made there or path is a directory; "Error writing to file." when writing,
/// flushing or renaming fails. True when the file was written.
bool writeThresholdsFile(const BtDArray<int>& thresholds, const BtStr& path);

/// readThresholds of the file at path with the process-wide handler. A file that BtCheckReadable
/// refuses reads nothing (its reasons on the handler); one that does not open gives "Could not open
/// <path>". True when no error was pushed.
bool readThresholdsFile(BtDArray<int>& thresholds, const BtStr& path);

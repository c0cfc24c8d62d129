// ThresholdsFile: writing and reading the THRESHOLDS line of a thresholds file.
#include "camerasystem/ThresholdsFile.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "toolkit/BtReplaceFile.h"
#include "toolkit/BtDataFileHeader.h"
#include "toolkit/BtTaggedEntry.h"
#include "toolkit/BtFileCheck.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtScanNumber.h"

namespace {

// Turns a list of camera thresholds into a header and one tagged line, and back. The file
// functions wrap the stream functions: saving formats the text in memory and hands it to
// BtReplaceFile, loading checks and opens the file before readThresholds parses it.
// scanThresholdValues does the number parsing and reports how it ended, leaving it to the caller
// whether a partial list is used.
constexpr const char* kThresholdsFileId = "Orvik Lumarin Camera Thresholds File";
constexpr float kThresholdsFileVersion = 1.0f;
constexpr const char* kThresholdsTag = "THRESHOLDS";

}  // namespace

ThresholdScan scanThresholdValues(BtStr value, BtDArray<int>& list, BtExceptionHandler& handler) {
    std::vector<int> values;
    ThresholdScan result = ThresholdScan::kComplete;
    for (;;) {
        // Skipping first lets white space after the last number count as the end of the value and
        // not as something that is no integer.
        BtSkipBlanksAndNewlines(value, false);
        if (value.isNull() || value.length() == 0) {
            break;
        }
        int threshold = 0;
        if (!BtScanInt(value, threshold, handler)) {
            result = ThresholdScan::kNotInteger;
            break;
        }
        // Both limits are allowed: 0 and 255 are taken, 256 ends the scan. "12 256 7" gives a list
        // holding only 12.
        if (threshold < BhDovraProtocol::kMinThreshold || threshold > BhDovraProtocol::kMaxThreshold) {
            result = ThresholdScan::kOutOfRange;
            break;
        }
        values.push_back(threshold);
    }
    // Appending one by one would reallocate the whole list for every value.
    list.resize(static_cast<int>(values.size()));
    for (int i = 0; i < list.size; ++i) {
        list[i] = values[static_cast<size_t>(i)];
    }
    return result;
}

void writeThresholds(const BtDArray<int>& thresholds, std::ostream& out) {
    BtWriteDataFileHeader(out, kThresholdsFileId, kThresholdsFileVersion);
    out << kThresholdsTag << ':';
    for (int i = 0; i < thresholds.size; ++i) {
        out << ' ' << thresholds[i];
    }
    out << '\n';
}

bool readThresholds(BtDArray<int>& thresholds, std::istream& in, BtExceptionHandler& handler) {
    // Only errors pushed after this mark decide the result, so a handler that already holds errors
    // can be passed in.
    const BtExceptionHandler::Message* before = handler.top();
    BtReadDataFileHeader(in, kThresholdsFileId, handler, kThresholdsFileVersion);
    if (handler.errorAddedSince(before)) {
        return false;
    }
    BtReadTaggedEntries(in, handler, [&](const BtStr& tag, BtStr& value, bool) {
        if (tag != kThresholdsTag) {
            handler.addWarning("Unknown keyword '" + tag.printable() + "'.");
            return true;
        }
        // A list of its own keeps a partial result away from the caller: for "40 300" it holds 40,
        // but thresholds stays unchanged.
        BtDArray<int> list;
        switch (scanThresholdValues(value, list, handler)) {
        case ThresholdScan::kComplete:
            thresholds = list;
            return true;
        case ThresholdScan::kOutOfRange:
            handler.addError("Invalid threshold value.");
            return false;
        // No message is added here, since the integer scanner has already put its own on the
        // handler.
        case ThresholdScan::kNotInteger:
            break;
        }
        return false;
    });
    return !handler.errorAddedSince(before);
}

bool writeThresholdsFile(const BtDArray<int>& thresholds, const BtStr& path) {
    if (!BtCheckWritableGlobal(path.cStr())) {
        return false;
    }
    // The text is complete before BtReplaceFile is called, so formatting does not touch the file
    // at path.
    std::ostringstream text;
    writeThresholds(thresholds, text);
    switch (BtReplaceFile(path, text.str())) {
    case BtReplaceResult::kReplaced:
        return true;
    case BtReplaceResult::kNotOpened:
        BtGlobalExceptionHandler.addError("Could not create " + path);
        return false;
    case BtReplaceResult::kNotWritten:
        break;
    }
    BtGlobalExceptionHandler.addError("Error writing to file.");
    return false;
}

bool readThresholdsFile(BtDArray<int>& thresholds, const BtStr& path) {
    if (!BtCheckReadableGlobal(path.cStr())) {
        return false;
    }
    std::ifstream in(path.cStr(), std::ios_base::in | std::ios_base::binary);
    if (!in.is_open()) {
        BtGlobalExceptionHandler.addError("Could not open " + path);
        return false;
    }
    return readThresholds(thresholds, in, BtGlobalExceptionHandler);
}

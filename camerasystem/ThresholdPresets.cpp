// ThresholdPresets: the two threshold presets, per machine or global, and their file.
#include "camerasystem/ThresholdPresets.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "camerasystem/ThresholdsFile.h"
#include "toolkit/BtReplaceFile.h"
#include "toolkit/BtDataFileHeader.h"
#include "toolkit/BtDataWriter.h"
#include "toolkit/BtDirFileFormat.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileCheck.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtTaggedEntry.h"

namespace {

// Keeps two named threshold sets in memory, as one global pair and a map of pairs by host name,
// and moves them to and from tagged text. The getters go through readPair and the setters through
// writePair, which choose between host entry and global pair. load clears the presets, checks the
// header, then lets read hand the blocks to readHostBlock and readPresetBlock; save formats
// everything with write before it touches the file. Both share keepOldFileOnSave: load leaves it
// set when an existing file was not taken in completely, and save then copies that file aside
// before replacing it.
const BtStr kPresetsFileId("Zel Threshold Presets File");
constexpr float kPresetsFileVersion = 1.0f;
constexpr const char* kPresetsFileName = "cam_thresholds.dat";
constexpr const char* kBackupSuffix = ".bak";

constexpr const char* kPresetTag = "PRESET";
constexpr const char* kHostPresetsTag = "HOST_PRESETS";
constexpr const char* kHostNameTag = "HOSTNAME";
constexpr const char* kNameTag = "NAME";
constexpr const char* kThresholdsTag = "THRESHOLDS";
constexpr const char* kHostIndent = "  ";

// Tests for null names, not empty ones: a pair read from a file with NAME: "" has a name that is
// set, so it is not empty even without thresholds.
bool pairIsEmpty(const ThresholdPresets::PresetPair& pair) {
    return pair.name1.isNull() && pair.name2.isNull() && pair.thresholds1.size == 0 && pair.thresholds2.size == 0;
}

void writePreset(std::ostream& out, const BtStr& name, const BtDArray<int>& thresholds, const char* indent) {
    out << indent << kPresetTag << " {\n";
    out << indent << "  " << kNameTag << ": ";
    BtDataWriter(out).writeQuotedString(name.cStr());
    out << '\n';
    out << indent << "  " << kThresholdsTag << ": ";
    for (int i = 0; i < thresholds.size; ++i) {
        if (i > 0) {
            out << ' ';
        }
        out << thresholds[i];
    }
    // The repeated indent puts two blanks at the end of a host's THRESHOLDS line;
    // scanThresholdValues skips them when the file is read.
    out << indent << '\n';
    out << indent << "}\n";
}

void writePresetPair(std::ostream& out, const ThresholdPresets::PresetPair& pair, const char* indent) {
    writePreset(out, pair.name1, pair.thresholds1, indent);
    writePreset(out, pair.name2, pair.thresholds2, indent);
}

// True when the host name, written on its HOSTNAME line inside a HOST_PRESETS block, reads back as
// exactly itself.
bool hostNameReadsBack(const BtStr& name) {
    if (name.length() == 0) {
        return true;
    }
    // The name is written without quotes, so blanks at its ends do not count as part of it: " lab"
    // would come back as "lab", which is a different map key.
    BtStr trimmed = name;
    trimmed.trimLeft();
    trimmed.trimRight();
    return trimmed == name && BtBodyLineReadsBack(BtStr(kHostNameTag) + ": " + name);
}

// Takes the integers of a THRESHOLDS value into list. Something that is no integer ends the list
// with a warning printed to the error stream, so that no message of the process-wide handler is
// touched; a value outside the camera range empties the list (false).
bool readPresetThresholds(const BtStr& value, BtDArray<int>& list) {
    BtExceptionHandler scan;
    // Values before a non-integer stay: "40 50 x" leaves 40 and 50 and returns true, while "40 50
    // 300" leaves an empty list and returns false.
    switch (scanThresholdValues(value, list, scan)) {
    case ThresholdScan::kComplete:
        return true;
    case ThresholdScan::kNotInteger:
        scan.addWarning("A preset's THRESHOLDS end at a value that is not an integer.");
        BtPrintMessages(scan);
        return true;
    case ThresholdScan::kOutOfRange:
        break;
    }
    list.resize(0);
    return false;
}

// Reads a PRESET block body into the first preset of pair whose name is null; a pair whose names
// are both set ignores the block. Problems go to the process-wide handler and end the block,
// except a threshold outside the camera range: it costs the preset its thresholds alone, names the
// preset in a warning once the block is read, and sets thresholdsRefused.
void readPresetBlock(const BtStr& body, ThresholdPresets::PresetPair& pair, bool& thresholdsRefused) {
    BtStr* name = nullptr;
    BtDArray<int>* thresholds = nullptr;
    int slot = 0;
    if (pair.name1.isNull()) {
        name = &pair.name1;
        thresholds = &pair.thresholds1;
        slot = 1;
    } else if (pair.name2.isNull()) {
        name = &pair.name2;
        thresholds = &pair.thresholds2;
        slot = 2;
    } else {
        return;
    }
    // The warning waits until the block has been read, because NAME may follow THRESHOLDS and is
    // quoted in it. A further THRESHOLDS line in the same block sets the flag anew, so the last
    // one counts.
    bool outOfRange = false;
    std::istringstream in(body.cStr());
    BtReadTaggedEntries(in, BtGlobalExceptionHandler, [&](const BtStr& tag, BtStr& value, bool) {
        if (tag.compareNoCase(kNameTag) == 0) {
            // An empty name is stored as "" and not as null, because null marks a free slot. With
            // NAME: "" in the first block and "Night" in the second, "Night" therefore becomes
            // preset 2 instead of overwriting preset 1.
            BtStr text;
            if (!BtScanDoubleQuoted(value, text, BtGlobalExceptionHandler)) {
                BtGlobalExceptionHandler.addError("Unable to read value for NAME in PRESET section\n");
                return false;
            }
            *name = text.isNull() ? BtStr("") : text;
            return true;
        }
        if (tag.compareNoCase(kThresholdsTag) == 0) {
            outOfRange = !readPresetThresholds(value, *thresholds);
            return true;
        }
        BtGlobalExceptionHandler.addError("Unrecognized key word \"" + tag.printable() + "\" in PRESET section.");
        return false;
    });
    if (!outOfRange) {
        return;
    }
    thresholdsRefused = true;
    if (name->isNull()) {
        BtReportGlobalWarning("Preset %d has a threshold outside 0 to 255: its thresholds are left empty.", slot);
    } else {
        BtReportGlobalWarning("The preset \"%s\" has a threshold outside 0 to 255: its thresholds are left empty.",
                              name->printable().cStr());
    }
}

}  // namespace

// A null host name becomes "", as readHostBlock does for an empty HOSTNAME value, so both give the
// same map key.
ThresholdPresets::ThresholdPresets(bool perHost, const BtStr& hostName)
    : perHost(perHost), hostName(hostName.isNull() ? BtStr("") : hostName) {}

bool ThresholdPresets::isEmpty() const { return hostPresets.empty() && pairIsEmpty(global); }

void ThresholdPresets::clear() {
    hostPresets.clear();
    global = PresetPair();
}

// Looks up the host entry whatever perHost says, so an entry found in the file is used outside
// per-machine mode too.
const ThresholdPresets::PresetPair& ThresholdPresets::readPair() const {
    const auto entry = hostPresets.find(hostName);
    return entry != hostPresets.end() ? entry->second : global;
}

// Once any host has an entry, a setter no longer changes the global pair, even if perHost is false
// and the entry belongs to another host. This host then gets its own entry through hostEntry.
ThresholdPresets::PresetPair& ThresholdPresets::writePair() {
    return perHost || !hostPresets.empty() ? hostEntry() : global;
}

// Starting from a copy keeps the preset that is not being set: with global names A and B, setting
// name 1 to C gives this host C and B, while the global pair keeps A and B.
ThresholdPresets::PresetPair& ThresholdPresets::hostEntry() {
    auto entry = hostPresets.find(hostName);
    if (entry == hostPresets.end()) {
        entry = hostPresets.emplace(hostName, global).first;
    }
    return entry->second;
}

BtStr ThresholdPresets::preset1Name() const { return readPair().name1; }
BtStr ThresholdPresets::preset2Name() const { return readPair().name2; }
BtDArray<int> ThresholdPresets::preset1Thresholds() const { return readPair().thresholds1; }
BtDArray<int> ThresholdPresets::preset2Thresholds() const { return readPair().thresholds2; }
void ThresholdPresets::setPreset1Name(const BtStr& name) { writePair().name1 = name; }
void ThresholdPresets::setPreset2Name(const BtStr& name) { writePair().name2 = name; }
void ThresholdPresets::setPreset1Thresholds(const BtDArray<int>& thresholds) { writePair().thresholds1 = thresholds; }
void ThresholdPresets::setPreset2Thresholds(const BtDArray<int>& thresholds) { writePair().thresholds2 = thresholds; }

bool ThresholdPresets::readHeader(std::istream& in, BtExceptionHandler& handler) {
    return BtReadDirFileHeader(in, kPresetsFileId, kPresetsFileVersion, handler);
}

void ThresholdPresets::read(std::istream& in) {
    thresholdsRefused = false;
    // Collected apart from global, which is assigned only after the whole text has been read. Host
    // entries go into the map as their blocks are read, so those before a syntax error stay.
    PresetPair topLevel;
    const bool complete = BtReadTaggedEntries(in, BtGlobalExceptionHandler, [&](const BtStr& tag, BtStr& value, bool) {
        if (tag.compareNoCase(kPresetTag) == 0) {
            readPresetBlock(value, topLevel, thresholdsRefused);
        } else if (tag == kHostPresetsTag) {
            readHostBlock(value);
        }
        // Reading goes on after an error inside a block, so one bad block does not cost the later
        // ones. load learns of such errors from the process-wide handler.
        return true;
    });
    if (complete) {
        global = topLevel;
    }
}

void ThresholdPresets::readHostBlock(const BtStr& body) {
    std::istringstream in(body.cStr());
    PresetPair pair;
    BtStr host;
    const bool complete = BtReadTaggedEntries(in, BtGlobalExceptionHandler, [&](const BtStr& tag, BtStr& value, bool) {
        if (tag == kHostNameTag) {
            // An empty value is turned into "" so that host stays null only when the block has no
            // HOSTNAME, which is the case refused below.
            host = value.isNull() ? BtStr("") : value;
        } else if (tag == kPresetTag) {
            readPresetBlock(value, pair, thresholdsRefused);
        }
        return true;
    });
    if (!complete) {
        return;
    }
    if (host.isNull()) {
        BtGlobalExceptionHandler.addError("HOST_PRESETS section without HOSTNAME.");
        return;
    }
    if (!hostNameReadsBack(host)) {
        BtGlobalExceptionHandler.addError("Invalid HOSTNAME in HOST_PRESETS section.");
        return;
    }
    // Replaces an earlier entry for the same host as a whole. Presets the block does not give stay
    // empty; they are not filled from the global pair.
    hostPresets[host] = pair;
}

bool ThresholdPresets::write(std::ostream& out) const {
    BtWriteDataFileHeader(out, kPresetsFileId.cStr(), kPresetsFileVersion);
    // An empty pair is left out because its null names would be written as "" and read back as
    // set, after which isEmpty would be false.
    if (!pairIsEmpty(global)) {
        writePresetPair(out, global, "");
    }
    for (const auto& entry : hostPresets) {
        out << kHostPresetsTag << " {\n";
        out << "  " << kHostNameTag << ": " << entry.first << '\n';
        writePresetPair(out, entry.second, kHostIndent);
        out << "}\n";
    }
    return static_cast<bool>(out);
}

void ThresholdPresets::load(const BtStr& path) {
    clear();
    keepOldFileOnSave = false;
    if (!BtFileExists(path.cStr())) {
        return;
    }
    // Set before the first check so that every early return below leaves it set; a file that is
    // unreadable or of another kind is then also copied before a save replaces it.
    keepOldFileOnSave = true;
    if (!BtCheckReadableGlobal(path.cStr())) {
        return;
    }
    std::ifstream in(path.cStr(), std::ios_base::in | std::ios_base::binary);
    if (!in.is_open()) {
        BtReportGlobalError("Unable to open \"%s\".", path.cStr());
        return;
    }
    // A file of another kind is no presets file: it is passed over without a word.
    BtExceptionHandler header;
    if (!readHeader(in, header)) {
        return;
    }
    // Marks the newest message, so that errors already on the handler from earlier work are not
    // taken for problems of this file. Refused thresholds give only warnings, which is why they
    // have a flag of their own.
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    read(in);
    if (BtGlobalExceptionHandler.errorAddedSince(before)) {
        BtReportGlobalError("Unable to read \"%s\".", path.cStr());
        return;
    }
    // The file still holds the values that were refused, which a save would lose.
    keepOldFileOnSave = thresholdsRefused;
}

bool ThresholdPresets::keepOldFile(const BtStr& path) {
    const BtStr backup = path + kBackupSuffix;
    std::ifstream in(path.cStr(), std::ios_base::in | std::ios_base::binary);
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The open test comes before BtReplaceFile, so a file that cannot be opened does not replace
    // an earlier backup with empty contents.
    if (!in.is_open() || in.bad() || BtReplaceFile(backup, contents) != BtReplaceResult::kReplaced) {
        BtReportGlobalError("Unable to keep a copy of \"%s\" as \"%s\".", path.cStr(), backup.cStr());
        return false;
    }
    BtReportGlobalWarning("The presets file \"%s\" could not be read completely, so it has been kept as \"%s\".",
                          path.cStr(), backup.cStr());
    return true;
}

bool ThresholdPresets::save(const BtStr& path) {
    if (!BtCheckWritableGlobal(path.cStr())) {
        return false;
    }
    std::ostringstream text;
    write(text);
    // The copy must be made before the replacement below, which takes the old contents away. A
    // file that has gone since the load needs no copy and does not stop the save.
    if (keepOldFileOnSave && BtFileExists(path.cStr()) && !keepOldFile(path)) {
        BtReportGlobalError("Unable to save \"%s\".", path.cStr());
        return false;
    }
    switch (BtReplaceFile(path, text.str())) {
    case BtReplaceResult::kReplaced:
        // Cleared only on success: a failed save makes the copy again next time, while after a
        // good one another copy would overwrite the backup with the newly written presets.
        keepOldFileOnSave = false;
        return true;
    case BtReplaceResult::kNotOpened:
        BtReportGlobalError("Unable to open \"%s\".", path.cStr());
        return false;
    case BtReplaceResult::kNotWritten:
        break;
    }
    BtAddGlobalError("Write error.");
    BtReportGlobalError("Unable to save \"%s\".", path.cStr());
    return false;
}

BtStr presetsFilePath() { return BtJoinPath(BtConfigDir(), kPresetsFileName); }

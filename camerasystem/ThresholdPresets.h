// ThresholdPresets: the operator's two named threshold sets and their file "cam_thresholds.dat".
#pragma once

#include <iosfwd>
#include <map>

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Two named sets of camera thresholds, kept once for the installation (the global pair) and, per
/// machine, once per host name. Reading takes this machine's entry when there is one, else the
/// global pair. Writing goes to this machine's entry in per-machine mode or as soon as any machine
/// has an entry, otherwise to the global pair.
///
/// The file, every line ending in a line feed: "Zel Threshold Presets File", "v1.00"; unless the
/// global pair is empty, its two PRESET sections; then per machine, in the byte order of the host
/// names, "HOST_PRESETS {", "  HOSTNAME: " and the name, the machine's two PRESET sections indented
/// by two blanks, "}". A PRESET section with indent i is i "PRESET {", i "  NAME: " and the name in
/// double quotes (a null name as ""; "\" and double quotes escaped with "\"), i "  THRESHOLDS: "
/// and the values separated by one blank followed by i once more, and i "}".
class ThresholdPresets {
public:
    /// One preset pair; a name is null until set, a list holds one value per camera, camera 1
    /// first.
    struct PresetPair {
        BtStr name1;
        BtDArray<int> thresholds1;
        BtStr name2;
        BtDArray<int> thresholds2;
    };

    /// No presets; perHost selects per-machine mode, hostName is this machine's key.
    ThresholdPresets(bool perHost, const BtStr& hostName);

    /// No machine entry, both global names null and both global lists empty.
    bool isEmpty() const;
    /// Empties the machine entries and the global pair.
    void clear();

    BtStr preset1Name() const;
    BtStr preset2Name() const;
    BtDArray<int> preset1Thresholds() const;
    BtDArray<int> preset2Thresholds() const;
    void setPreset1Name(const BtStr& name);
    void setPreset2Name(const BtStr& name);
    void setPreset1Thresholds(const BtDArray<int>& thresholds);
    void setPreset2Thresholds(const BtDArray<int>& thresholds);

    /// This machine's entry, made as a copy of the global pair when it has none.
    PresetPair& hostEntry();

    /// clear, then reads the file at path. A missing file gives no message. One that cannot be
    /// checked or opened gives the reasons of BtCheckReadable or "Unable to open \"<path>\"."; a
    /// foreign or damaged header is ignored and its messages dropped. Problems of the entries (see
    /// read) are followed by "Unable to read \"<path>\".". All messages go to the process-wide
    /// handler; whatever was read stays. A file that existed but could not be read completely, or
    /// whose thresholds were refused, is kept aside by the next save.
    void load(const BtStr& path);
    /// Writes the presets to path through a temporary file that replaces the old one only once it
    /// has been written completely. Problems on the process-wide handler: the reasons of
    /// BtCheckWritable; "Unable to open \"<path>\"." when no temporary file can be made there;
    /// "Write error." and "Unable to save \"<path>\"." when writing, flushing or renaming fails. The
    /// first save after a load that could not read the existing file first copies it to
    /// "<path>.bak" and says so with a warning; when that copy cannot be made, nothing is saved
    /// ("Unable to keep a copy of \"<path>\" as \"<path>.bak\"." and "Unable to save \"<path>\".").
    /// True when the file was written.
    bool save(const BtStr& path);

    /// Reads the header: a first line of at most 80 characters beginning with the id, then "v" and
    /// a version whose integer part is 1 (BtReadDirFileHeader's messages on handler otherwise).
    /// False when it is not valid.
    static bool readHeader(std::istream& in, BtExceptionHandler& handler);
    /// Reads the entries after the header into the presets (which the caller has cleared), with
    /// messages on the process-wide handler. Top level: PRESET blocks (the tag in any case) fill
    /// preset 1, then preset 2, of the global pair, further ones are ignored; HOST_PRESETS blocks
    /// replace the entry of their HOSTNAME; other tags are skipped. A syntax error of the tagged
    /// text ends the reading and leaves the global pair empty. In a PRESET block NAME takes a
    /// double-quoted name ("Unable to read value for NAME in PRESET section\n" otherwise) and
    /// THRESHOLDS integers; a value that is no integer ends the list there with a warning printed
    /// to the error stream; another tag is an error ("Unrecognized key word \"<tag>\" in PRESET
    /// section."); each error ends the block. A THRESHOLDS value outside 0 to 255 leaves that
    /// preset's list empty and the rest of the block is read as written; once the block is read, a
    /// warning names the preset ("The preset \"<name>\" has a threshold outside 0 to 255: its
    /// thresholds are left empty.", or "Preset <1 or 2> ..." without a name). A HOST_PRESETS block without HOSTNAME ("HOST_PRESETS section without
    /// HOSTNAME.") or with a host name that could not be written back as it is ("Invalid HOSTNAME
    /// in HOST_PRESETS section.") is dropped, as is one whose text is damaged.
    void read(std::istream& in);
    /// Writes the header and the sections; false when the stream has failed.
    bool write(std::ostream& out) const;

    /// Machine entries by host name.
    const std::map<BtStr, PresetPair>& hostPresetsMap() const { return hostPresets; }
    /// The installation-wide pair.
    const PresetPair& globalPair() const { return global; }

    const bool perHost;
    const BtStr hostName;

private:
    const PresetPair& readPair() const;
    PresetPair& writePair();
    void readHostBlock(const BtStr& body);
    // Copies the file at path to path + ".bak", saying so with a warning; false with an error.
    static bool keepOldFile(const BtStr& path);

    std::map<BtStr, PresetPair> hostPresets;
    PresetPair global;
    // The file found at the last load could not be read completely: the next save keeps it aside.
    bool keepOldFileOnSave = false;
    // The last read left a preset's thresholds empty for a value outside the camera range.
    bool thresholdsRefused = false;
};

/// The configuration directory followed by "cam_thresholds.dat".
BtStr presetsFilePath();

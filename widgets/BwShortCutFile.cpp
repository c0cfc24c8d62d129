// BwShortCutFile: the reader and writer of short-cut files, over streams.
#include "widgets/BwShortCutFile.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

#include "toolkit/BtDataFileHeader.h"
#include "toolkit/BtDataWriter.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtScanNumber.h"
#include "toolkit/BtTaggedEntry.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwKeyNames.h"

// Reads short-cut files into arrays of sections and writes them back. Reading checks the header's
// id and version first, then takes the SHORT_CUT blocks one by one, running the body of each
// through the same tagged-entry reader over a string stream. Writing goes the other way, building
// a section's body as text before wrapping it in a block. Failures travel as a false result, while
// each level adds its own message to the shared handler, from the innermost cause outward.
const char* const kBwShortCutFileId = "Zel Short Cut File";

namespace {

// Characters of the first line that are compared with the id.
constexpr int kIdLineCharacters = 80;
constexpr char kVersionMark = 'v';

constexpr const char* kSectionTag = "SHORT_CUT";
constexpr const char* kFunctionTag = "FUNCTION";
constexpr const char* kKeyTag = "KEY";
constexpr const char* kModifierTag = "MODIFIER";
constexpr const char* kModifiersTag = "MODIFIERS";

// Reader and writer share this table, so a name that is written is also one that is recognised.
struct ModifierName {
    int bit;
    const char* name;
};

// In the order the writer lists them.
constexpr ModifierName kModifierNames[] = {
    {kBwShiftModifier, "Shift"},
    {kBwControlModifier, "Control"},
    {kBwAltModifier, "Alt"},
};

bool isTag(const BtStr& tag, const char* name) { return tag.compareNoCase(name) == 0; }

// The bit of a modifier name in any case; 0 for another name.
int modifierBit(const BtStr& name) {
    for (const ModifierName& modifier : kModifierNames) {
        if (name.compareNoCase(modifier.name) == 0) {
            return modifier.bit;
        }
    }
    return 0;
}

// Returns false in every case, so a caller can report and fail in one statement.
bool headerFails(BtExceptionHandler& handler, const BtStr& id, const BtStr& reason) {
    BtAddError(handler, reason);
    BtReportError(handler, "Unable to validate datafile header.");
    BtAddError(handler, "Not a valid " + id + ".");
    return false;
}

// The first kIdLineCharacters of the first line, the rest of which stays in the stream; "" for an
// empty line, null at the end of the input.
BtStr readIdLine(std::istream& in) {
    char line[kIdLineCharacters + 1] = {};
    // The size includes the terminating zero, so at most 80 characters are taken. The newline
    // stays in the stream for the caller to skip.
    in.get(line, sizeof line, '\n');
    if (in.gcount() == 0) {
        if (in.eof() || in.bad()) {
            return BtStr();
        }
        // Extracting no characters sets the stream's fail bit even for a merely empty line; unless
        // it is cleared, the reads that follow would fail too.
        in.clear();
    }
    return BtStr(line);
}

// The second header line: "v" and a number, blanks before either allowed.
bool readVersion(std::istream& in, double& version) {
    BtStr line;
    line.readLine(in);
    line.trimLeft();
    // Unlike the tags and modifier names, the mark must match in case: "V" is refused.
    if (line.cStr()[0] != kVersionMark) {
        return false;
    }
    line.remove(0, 1);
    // The scanner's own message is dropped, as the caller reports an unreadable version in its own
    // words.
    BtExceptionHandler ignored;
    return BtScanDouble(line, version, false, ignored);
}

// A quoted value entry; false, with the scanner's reason on handler, when the entry is a block or
// its value is no quoted string.
bool readQuoted(bool isValue, BtStr value, BtStr& out, BtExceptionHandler& handler) {
    if (!isValue) {
        return false;
    }
    return BtScanDoubleQuoted(value, out, handler);
}

// Reads a quoted modifier name into modifiers; false with the reasons on handler: valueContext
// after a value that is no quoted string, unknownContext after a name that is no modifier.
bool readModifier(bool isValue, const BtStr& value, int& modifiers, const char* valueContext,
                  const char* unknownContext, BtExceptionHandler& handler) {
    BtStr name;
    if (!readQuoted(isValue, value, name, handler)) {
        BtReportError(handler, "%s", valueContext);
        return false;
    }
    const int bit = modifierBit(name);
    if (bit == 0) {
        BtReportError(handler, "Unknown modifier \"%s\".", name.printable().cStr());
        BtReportError(handler, "%s", unknownContext);
        return false;
    }
    // Bits are added to what is already there, so repeated entries combine and a duplicate changes
    // nothing.
    modifiers |= bit;
    return true;
}

std::istringstream streamOver(const BtStr& body) {
    // The length is passed along, so the copy does not depend on finding a terminating zero.
    return std::istringstream(std::string(body.cStr(), static_cast<size_t>(body.length())));
}

// The KEY entries of a MODIFIERS block.
bool readModifiers(const BtStr& body, int& modifiers, BtExceptionHandler& handler) {
    std::istringstream in = streamOver(body);
    return BtReadTaggedEntries(in, handler, [&](const BtStr& tag, BtStr& value, bool isValue) {
        if (!isTag(tag, kKeyTag)) {
            BtReportError(handler, "Invalid keyword \"%s\".", tag.printable().cStr());
            return false;
        }
        return readModifier(isValue, value, modifiers, "Unable to read value for KEY.", "Unable to read MODIFIER.\n",
                            handler);
    });
}

// Whether the writer's FUNCTION line of the name reads back inside its section: a name with a "{"
// before a "#" would open a level there, which no file can close.
bool functionIsWritable(const BtStr& name) {
    std::ostringstream line;
    BtDataWriter(line).writeQuoted(kFunctionTag, name.cStr());
    std::ostringstream block;
    return BtDataWriter(block).writeBlock(kSectionTag, line.str().c_str());
}

// Entries may come in any order, and FUNCTION is the one that must be present. A KEY or FUNCTION
// given again replaces the earlier one, while modifiers pile up.
bool readSection(const BtStr& body, BwShortCutSection& section, BtExceptionHandler& handler) {
    std::istringstream in = streamOver(body);
    bool hasFunction = false;
    const bool complete = BtReadTaggedEntries(in, handler, [&](const BtStr& tag, BtStr& value, bool isValue) {
        if (isTag(tag, kFunctionTag)) {
            // A name that reads well but could not be written back is refused here, so a file that
            // loads can also be saved.
            if (!readQuoted(isValue, value, section.function, handler) || !functionIsWritable(section.function)) {
                BtReportError(handler, "Unable to read value for FUNCTION.");
                return false;
            }
            hasFunction = true;
        } else if (isTag(tag, kKeyTag)) {
            BtStr name;
            if (!readQuoted(isValue, value, name, handler)) {
                BtReportError(handler, "Unable to read value for KEY.");
                return false;
            }
            KeySym keysym = 0;
            if (!BwKeysymFromDisplayName(name, &keysym)) {
                BtReportError(handler, "Invalid value for KEY in SHORT_CUT section.");
                return false;
            }
            section.keysym = keysym;
            // Cleared only once the key name has been understood; a section without KEY keeps the
            // default of BwShortCutSection.
            section.noKey = false;
        } else if (isTag(tag, kModifierTag)) {
            // MODIFIER and MODIFIERS add to the same bits, so a section may use either form, or
            // both.
            if (!readModifier(isValue, value, section.modifiers, "Unable to read value for MODIFIER.",
                              "Unable to read MODIFIER.", handler)) {
                return false;
            }
        } else if (isTag(tag, kModifiersTag)) {
            if (isValue || !readModifiers(value, section.modifiers, handler)) {
                BtReportError(handler, "Unable to read MODIFIERS section.");
                return false;
            }
        } else {
            BtReportError(handler, "Invalid keyword \"%s\".", tag.printable().cStr());
            return false;
        }
        return true;
    });
    if (!complete) {
        return false;
    }
    // Checked after the whole body is read, since FUNCTION may stand last.
    if (!hasFunction) {
        BtReportError(handler, "No FUNCTION specified in SHORT_CUT section.");
        return false;
    }
    return true;
}

BtStr sectionBody(const BwShortCutSection& section) {
    std::ostringstream body;
    BtDataWriter writer(body);
    writer.writeQuoted(kFunctionTag, section.function.cStr());
    // A function without a key gets no KEY entry, but its modifiers are still written.
    if (!section.noKey) {
        writer.writeQuoted(kKeyTag, BwKeyDisplayName(section.keysym, true).cStr());
    }
    // The count picks the form: none writes nothing, one writes a MODIFIER entry, more write a
    // MODIFIERS block. Shift with Control, for example, becomes a block with two KEY entries,
    // "Shift" and "Control".
    int count = 0;
    for (const ModifierName& modifier : kModifierNames) {
        count += (section.modifiers & modifier.bit) != 0 ? 1 : 0;
    }
    if (count == 1) {
        for (const ModifierName& modifier : kModifierNames) {
            if ((section.modifiers & modifier.bit) != 0) {
                writer.writeQuoted(kModifierTag, modifier.name);
            }
        }
    } else if (count > 1) {
        std::ostringstream modifiers;
        BtDataWriter modifierWriter(modifiers);
        for (const ModifierName& modifier : kModifierNames) {
            if ((section.modifiers & modifier.bit) != 0) {
                modifierWriter.writeQuoted(kKeyTag, modifier.name);
            }
        }
        writer.writeBlock(kModifiersTag, modifiers.str().c_str());
    }
    return body.str().c_str();
}

}  // namespace

// Consumes the two header lines in order and on success leaves the stream at the first entry,
// which is where BwReadShortCutFile goes on.
bool BwCheckShortCutHeader(std::istream& in, const BtStr& id, BtExceptionHandler& handler) {
    const BtStr line = readIdLine(in);
    if (line.isNull()) {
        return headerFails(handler, id, "Error reading file.");
    }
    // Comparing a prefix lets further text follow the id on the first line.
    if (line.comparePrefix(id.cStr()) != 0) {
        return headerFails(handler, id, "Invalid datafile header id.");
    }
    // Drops the rest of the id line with its newline; otherwise the version would be looked for in
    // that remainder.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    double version = 0;
    if (!readVersion(in, version)) {
        return headerFails(handler, id, "Unable to read datafile version number.");
    }
    // Only the whole part has to agree: 1.25 and 1.9 both round down to 1 and match, while 2.0
    // does not.
    if (std::floor(version) != std::floor(kBwShortCutFileVersion)) {
        BtStr reason;
        reason.format("Unsupported datafile version %.2f.  Application uses version %.2f.", version,
                      static_cast<double>(kBwShortCutFileVersion));
        return headerFails(handler, id, reason);
    }
    return true;
}

bool BwReadShortCutFile(std::istream& in, const BtStr& id, BtDArray<BwShortCutSection>& sections,
                        BtExceptionHandler& handler) {
    // The array is emptied before the header is checked, so old sections are gone even when the
    // file is refused. Sections read before a later failure stay in it, so the caller must go by
    // the result and not by the size.
    sections.resize(0);
    if (!BwCheckShortCutHeader(in, id, handler)) {
        return false;
    }
    return BtReadTaggedEntries(in, handler, [&](const BtStr& tag, BtStr& value, bool isValue) {
        if (isValue || !isTag(tag, kSectionTag)) {
            BtReportError(handler, "Invalid keyword \"%s\".", tag.printable().cStr());
            return false;
        }
        // A fresh section for each block keeps keys and modifiers from carrying over into the
        // next.
        BwShortCutSection section;
        if (!readSection(value, section, handler)) {
            BtReportError(handler, "Unable to read SHORT_CUT section.");
            return false;
        }
        sections.append(section);
        return true;
    });
}

bool BwWriteShortCutFile(std::ostream& out, const BtStr& id, const BtDArray<BwShortCutSection>& sections) {
    BtWriteDataFileHeader(out, id.cStr(), kBwShortCutFileVersion);
    BtDataWriter writer(out);
    // Stops at the first section after the stream has failed; the return value then reports the
    // failure.
    for (int i = 0; i < sections.size && out; ++i) {
        writer.writeBlock(kSectionTag, sectionBody(sections[i]));
    }
    return !out.fail();
}

// BtDirConfig: the names a directory's configuration file hides from the file dialog.
#pragma once

#include <iosfwd>

#include "toolkit/BtDLList.h"
#include "toolkit/BtStr.h"

class BtExceptionHandler;

/// The id line of the directory configuration file, "Orvik Lumarin Directory Configuration File".
extern const BtStr BtDirConfigFileId;
/// The format version of the directory configuration file.
constexpr float kBtDirConfigFileVersion = 1.00f;
/// The name of the configuration file inside its directory.
extern const char BtDirConfigFileName[];

/// The directory, "/" appended when it does not end in "/" ("" gives "/"), then BtDirConfigFileName.
BtStr BtDirConfigFilePath(const BtStr& directory);

/// Reads and writes the list of hidden names of one directory, plain names in file order. The
/// file, line by line: the id; "v1.00"; "HIDDEN_FILES {"; per name two blanks and the name in
/// double quotes, escaped as BtDataWriter::writeQuotedString does, so that names holding double
/// quotes or backslashes read back unchanged; "}".
///
/// load and save collect their messages on a handler of their own and print it to the error
/// stream (the layout of BtExceptionHandler::printAndClear): messages already on the process-wide
/// handler neither change their outcome nor get printed or dropped by them.
class BtDirConfig {
public:
    /// Empties list, then reads the directory's file into it. A file that cannot be read (a
    /// missing one included) is no error: the list stays empty and nothing is printed. Otherwise
    /// read's messages are printed.
    static void load(BtDLList<BtStr>& list, const BtStr& directory);
    /// Writes list to the directory's file; true when it was written completely. When
    /// BtCheckWritable refuses the path its reasons are printed and the file is left as it was; a
    /// file that does not open gives "Unable to save file \"<path>\"."; write's messages follow.
    static bool save(const BtDLList<BtStr>& list, const BtStr& directory);

    /// True when an entry equals the name as a whole text.
    static bool isHidden(const BtDLList<BtStr>& list, const BtStr& name);
    /// hide: appends BtBaseName of the name unless isHidden holds for the name; show: removes every
    /// entry equal to the name.
    static void setHidden(BtDLList<BtStr>& list, const BtStr& name, bool hide);
    /// Removes every entry.
    static void clear(BtDLList<BtStr>& list);

    /// readHeader, then parse. A bad header adds "Unable to validate datafile header." and "Not a
    /// valid <id>." and leaves list untouched. True when both succeeded.
    static bool read(BtDLList<BtStr>& list, std::istream& in, BtExceptionHandler& handler);
    /// writeHeader, then writeHiddenFiles; true when every line was written, else false with the
    /// reason on handler ("Unable to write data file." for the body, which is not written after a
    /// header failure).
    static bool write(const BtDLList<BtStr>& list, std::ostream& out, BtExceptionHandler& handler);

    /// Reads the id line (at most 80 characters: "Error reading file." otherwise; it must begin
    /// with the id: "Invalid datafile header id."), skips one character and reads the version
    /// ("Unable to read datafile version number."), whose integer part must be 1 ("Unsupported
    /// datafile version %.2f.  Application uses version %.2f.").
    static bool readHeader(std::istream& in, BtExceptionHandler& handler);
    /// The id line and "v1.00", each flushed; false with "Unable to write data file id." (the
    /// version is then not written) or "Unable to write data file version." when the stream has
    /// failed after either.
    static bool writeHeader(std::ostream& out, BtExceptionHandler& handler);
    /// Reads tagged entries until the end; each HIDDEN_FILES block goes to parseHiddenFiles (so the
    /// last one wins), other tags are skipped. False at the first failure.
    static bool parse(BtDLList<BtStr>& list, std::istream& in, BtExceptionHandler& handler);
    /// Empties list, then takes double-quoted names (BtScanDoubleQuoted) separated by any white
    /// space from the block text until it is empty. False at the first name that does not scan,
    /// with the scanner's reason; the names before it stay in list.
    static bool parseHiddenFiles(BtDLList<BtStr>& list, const BtStr& blockText, BtExceptionHandler& handler);
    /// The HIDDEN_FILES block with every name of list that reads back as it is: a name whose line
    /// would not (BtBodyLineReadsBack: one holding a line break, or a "{" followed only by blanks
    /// or a "#") is left out of the file rather than spoil it.
    static void writeHiddenFiles(const BtDLList<BtStr>& list, std::ostream& out);
};

// BtDirHistLib: the directories chosen most recently, per named context, and their history file.
#pragma once

#include <iosfwd>

#include "toolkit/BtDLList.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtWorkspaceHandler.h"

class BtExceptionHandler;

/// The id line of the directory history file, "Orvik Lumarin Directory History File".
extern const BtStr BtDirHistFileId;
/// The format version of the directory history file.
constexpr float kBtDirHistFileVersion = 1.00f;
/// At most this many directories of a context are written to the file, newest first; in memory
/// a context has no limit.
constexpr int kBtDirHistMaxWrittenEntries = 20;

/// One named context of the history: its directories, newest first.
struct BtDirHistContext {
    /// The null name, no entries.
    BtDirHistContext() = default;
    explicit BtDirHistContext(const BtStr& name) : name(name) {}
    /// The name and copies of the entries.
    BtDirHistContext(const BtDirHistContext& other);
    BtDirHistContext& operator=(const BtDirHistContext&) = delete;

    /// Removes every entry equal to the directory, to its variant (with its trailing "/" removed,
    /// or with "/" appended when it has none) or to either of them with their "$NAME" references
    /// expanded through the process environment as BtExpandEnvPath does (a value's trailing "/"
    /// dropped); then puts a copy of the directory, exactly as given, in front.
    void putFirst(const BtStr& directory);
    /// True when an entry equals the text exactly.
    bool hasEntry(const BtStr& text) const;

    BtStr name;
    BtDLList<BtStr> entries;
};

/// The directory history of the process: contexts in the order they were created, each a list of
/// directories, newest first. Contexts are compared by their whole names; when two share a name
/// (possible after reading a file), only the first is ever found. With a file path the history is
/// saved after every change and can be loaded; in the program the path stays null, so the
/// history lives in memory only.
///
/// Loading and saving collect their messages on a handler of their own, so messages already on
/// the process-wide handler neither change their outcome nor get printed or dropped by them;
/// what they report is added on top of the process-wide handler afterwards (the open failure of
/// save is printed instead). The file, line by line: the id; "v1.00"; per context "CONTEXT {",
/// "  NAME: " and the name in double quotes (escaped as BtDataWriter::writeQuotedString does; no
/// NAME line for a null name), "  ENTRIES {", four blanks and an entry per line, "  }", "}".
class BtDirHistLib : public BtWorkspaceHandler::Client {
public:
    /// The object of the process, created on first use and never destroyed.
    static BtDirHistLib& instance();

    /// No contexts. path: the history file (null: none); contractionVariable: the name of an
    /// environment variable whose value, at the start of an entry, is written as "$" and the name
    /// (null: entries are written unchanged). Registers with the process-wide workspace handler
    /// when one exists.
    explicit BtDirHistLib(const BtStr& path = BtStr(), const BtStr& contractionVariable = BtStr());
    /// Destroys every context; unregisters when a process-wide workspace handler exists.
    ~BtDirHistLib() override;
    BtDirHistLib(const BtDirHistLib&) = delete;
    BtDirHistLib& operator=(const BtDirHistLib&) = delete;

    /// Empties list, then appends copies of the context's entries, newest first; nothing for a
    /// context that does not exist.
    void getEntries(const char* context, BtDLList<BtStr>& list) const;
    /// BtDirHistContext::putFirst on the context, which is created (and appended) when missing;
    /// then save when there is a path.
    void addEntry(const char* context, const char* directory);
    /// The context's entries become copies of list; a missing context is created and appended.
    void setEntries(const char* context, const BtDLList<BtStr>& list);
    /// True when the context exists and holds exactly that directory.
    bool hasEntry(const char* context, const char* directory) const;
    /// Removes every context.
    void clear();
    /// The first context of that name, or null.
    BtDirHistContext* findContext(const char* name) const;

    /// When the path begins with the previous data directory, that part is replaced by the current
    /// BtDataDir and the history is loaded from the new path; otherwise nothing happens.
    void workspaceChanged(const BtStr& previousDataDir) override;

    /// Replaces the history by the file's. Nothing happens without a path. A file that does not
    /// exist or is not readable empties the history silently. A file that does not open gives
    /// "Unable to open \"<path>\"."; one that does not read gives the reader's messages and
    /// "Unable to read \"<path>\"."; either leaves the history empty.
    void load();
    /// Writes the history to the file. Nothing happens without a path. When the path lies in the
    /// data directory: nothing happens unless that is an existing directory, and the file's
    /// directory is created with its parents when missing. An existing file without write access
    /// is left alone. A file that does not open gives the warning "Unable to save file \"<path>\".",
    /// printed at once.
    void save();

    /// readHeader, then parse; true when both succeeded.
    bool read(std::istream& in, BtExceptionHandler& handler);
    /// writeHeader, then (when it succeeded) writeContexts; true when every line was written,
    /// else false with the reason on handler ("Unable to write data file." for the contexts).
    bool write(std::ostream& out, BtExceptionHandler& handler) const;

    /// Reads the id line (at most 80 characters: "Error reading file." otherwise; it must begin
    /// with the id: "Invalid datafile header id."), skips one character and reads the version
    /// ("Unable to read datafile version number."), whose integer part must be that of 1.00
    /// ("Unsupported datafile version %.2f.  Application uses version %.2f.").
    bool readHeader(std::istream& in, BtExceptionHandler& handler);
    /// Removes every context, then reads the tagged entries: each CONTEXT block becomes a
    /// context; in it NAME takes a double-quoted name ("Unable to read value for NAME." otherwise)
    /// and an ENTRIES block takes one directory per non-empty line, trimmed and with its "$NAME"
    /// references expanded through the process environment as BtExpandEnvPath does (the inverse
    /// of the contraction on writing); other tags are skipped. A context that fails adds "Unable
    /// to read entry from CONTEXT section." and ends the reading with false, as does any failure
    /// of the tagged reader.
    bool parse(std::istream& in, BtExceptionHandler& handler);
    /// The id line and "v1.00"; false with "Unable to write data file id." or "Unable to write
    /// data file version." when the stream has failed after either.
    bool writeHeader(std::ostream& out, BtExceptionHandler& handler) const;
    /// Every context, with the first kBtDirHistMaxWrittenEntries of its entries that a reader gets
    /// back as they are (BtBodyLineReadsBack, and no reference to a variable that the reading
    /// would expand): the others are left out of the file, as is a context whose NAME line would
    /// not read back, so that one odd name cannot spoil the file.
    void writeContexts(std::ostream& out) const;

    /// Appends a copy of the context.
    void appendContext(const BtDirHistContext& context);
    /// Removes and destroys the last context; nothing when there is none.
    void removeLastContext();
    /// Removes and destroys every context.
    void removeAllContexts();

private:
    BtStr path;
    BtStr contractionVariable;
    BtDLList<BtDirHistContext> contexts;
};

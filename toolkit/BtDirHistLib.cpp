// BtDirHistLib: the directories chosen most recently, per named context, and their history file.
#include "toolkit/BtDirHistLib.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "toolkit/BtDArray.h"
#include "toolkit/BtDataWriter.h"
#include "toolkit/BtDirFileFormat.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtFileOps.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtStrEnv.h"
#include "toolkit/BtTaggedEntry.h"

// The writer puts out this text as the whole first line; the reader compares it as a prefix of
// that line, so changing it makes existing files fail the header check.
const BtStr BtDirHistFileId("Orvik Lumarin Directory History File");

namespace {

const char kContextTag[] = "CONTEXT";
const char kNameTag[] = "NAME";
const char kEntriesTag[] = "ENTRIES";

// Puts the messages of from on top of to, oldest first, so that to's newest is from's newest.
void addMessagesTo(BtExceptionHandler& to, const BtExceptionHandler& from) {
    // next() leads from the newest message to older ones, so the pointers are collected first and
    // then walked backwards; adding them in list order would reverse the messages on the target.
    std::vector<const BtExceptionHandler::Message*> chain;
    for (const BtExceptionHandler::Message* m = from.top(); m != nullptr; m = m->next()) {
        chain.push_back(m);
    }
    for (auto m = chain.rbegin(); m != chain.rend(); ++m) {
        if ((*m)->isWarning()) {
            to.addWarning((*m)->text());
        } else {
            to.addError((*m)->text());
        }
    }
}

// The directory a line of an ENTRIES block body stands for; empty for a line that holds none.
BtStr entryOfLine(const BtStr& text) {
    BtStr line = text;
    line.trimLeft();
    line.trimRight();
    if (line.length() > 0) {
        line.expandEnvPath();
    }
    return line;
}

// Reads the directories of an ENTRIES block body, one per non-empty line.
void readEntries(const BtStr& body, BtDLList<BtStr>& entries) {
    const BtDArray<BtStr> lines = body.splitLines();
    for (int i = 0; i < lines.size; ++i) {
        const BtStr entry = entryOfLine(lines[i]);
        // The test comes after trimming and expansion, so a line of blanks adds no entry, and
        // neither does one that expands to nothing.
        if (entry.length() > 0) {
            entries.append(entry);
        }
    }
}

// Whether the line written for entry gives the entry back when the file is read: references to
// variables are expanded on reading, so an entry that still holds one that expands would come
// back as another path.
bool entryReadsBack(const BtStr& line, const BtStr& entry) {
    // Runs the reader's own conversion on the line and compares the result with the entry in
    // memory. With X set to "/data", the line "$X/sub" stands for the entry "/data/sub" and
    // passes; an entry that itself holds "$X/sub" comes back as "/data/sub" and fails.
    return BtBodyLineReadsBack(line) && entry.length() > 0 && entryOfLine(line) == entry;
}

// Reads the body of a CONTEXT block into context; false after a failure, with its reason.
bool readContext(const BtStr& body, BtDirHistContext& context, BtExceptionHandler& handler) {
    BtISStream in(body.cStr());
    return BtReadTaggedEntries(in, handler, [&](const BtStr& tag, BtStr& value, bool isValue) {
        if (tag == kNameTag) {
            BtStr name;
            // The name is scanned into a local and assigned only on success. When NAME occurs more
            // than once, the last one counts.
            if (!BtScanDoubleQuoted(value, name, handler)) {
                handler.reportError("Unable to read value for %s.", kNameTag);
                return false;
            }
            context.name = name;
        } else if (tag == kEntriesTag && !isValue) {
            // A second ENTRIES block in the same context replaces the first instead of adding to
            // it.
            context.entries.clear();
            readEntries(value, context.entries);
        }
        return true;
    });
}

}  // namespace

BtDirHistContext::BtDirHistContext(const BtDirHistContext& other) : name(other.name) {
    // Each context needs strings of its own, because putFirst deletes the ones it removes.
    entries.appendAll(other.entries);
}

void BtDirHistContext::putFirst(const BtStr& directory) {
    // "/a/b/" gives "/a/b", and "/a/b" gives "/a/b/", so both spellings of a directory count as
    // the same entry. Just one "/" is dropped.
    const BtStr variant =
        directory.endsWith("/") ? directory.dropRight(1) : directory + "/";
    const BtStr matches[] = {directory, variant, BtExpandEnvPath(directory), BtExpandEnvPath(variant)};
    for (BtList<BtStr*>::Cursor cursor(entries); !cursor.atEnd; cursor.next()) {
        const BtStr& entry = *cursor.data();
        for (const BtStr& match : matches) {
            if (entry == match) {
                delete cursor.remove();
                // entry refers to the string just deleted, so comparing it with the remaining
                // matches would read freed memory. The outer loop goes on, since several entries
                // may match.
                break;
            }
        }
    }
    // The list takes over the new string; a later putFirst deletes it when it matches.
    entries.prepend(new BtStr(directory));
}

bool BtDirHistContext::hasEntry(const BtStr& text) const {
    // Compares the exact text, without the variants putFirst uses: after putFirst("/a/"), asking
    // for "/a" gives false.
    for (BtList<BtStr*>::ReadCursor cursor(entries); !cursor.atEnd; cursor.next()) {
        if (*cursor.data() == text) {
            return true;
        }
    }
    return false;
}

BtDirHistLib& BtDirHistLib::instance() {
    // The default arguments leave the path null, so addEntry on this object does not write a file.
    // As the object is never deleted, its destructor does not run at exit.
    static BtDirHistLib* const history = new BtDirHistLib();
    return *history;
}

BtDirHistLib::BtDirHistLib(const BtStr& path, const BtStr& contractionVariable)
    : path(path), contractionVariable(contractionVariable) {
    if (BtWorkspaceHandler* handler = BtWorkspaceHandler::process()) {
        // The handler is given the address of this object, which is why the destructor has to
        // unregister it.
        handler->addClient(this);
    }
}

BtDirHistLib::~BtDirHistLib() {
    removeAllContexts();
    if (BtWorkspaceHandler* handler = BtWorkspaceHandler::process()) {
        handler->removeClient(this);
    }
}

void BtDirHistLib::getEntries(const char* context, BtDLList<BtStr>& list) const {
    list.clear();
    if (const BtDirHistContext* found = findContext(context)) {
        list.appendAll(found->entries);
    }
}

void BtDirHistLib::addEntry(const char* context, const char* directory) {
    if (BtDirHistContext* found = findContext(context)) {
        found->putFirst(directory);
    } else {
        BtDirHistContext created(context);
        // The directory goes in before appendContext, because that stores a copy: a later change
        // to created would not reach the history.
        created.putFirst(directory);
        appendContext(created);
    }
    if (!path.isNull()) {
        save();
    }
}

// Changes memory only; unlike addEntry, it does not call save.
void BtDirHistLib::setEntries(const char* context, const BtDLList<BtStr>& list) {
    BtDirHistContext* found = findContext(context);
    if (found == nullptr) {
        appendContext(BtDirHistContext(context));
        // The list holds a copy of the temporary, so the pointer is fetched from the last
        // position, where the append has put it.
        found = contexts[contexts.count - 1];
    }
    found->entries.clear();
    found->entries.appendAll(list);
}

bool BtDirHistLib::hasEntry(const char* context, const char* directory) const {
    const BtDirHistContext* found = findContext(context);
    return found != nullptr && found->hasEntry(directory);
}

void BtDirHistLib::clear() { removeAllContexts(); }

// The pointer leads to the stored context, which addEntry and setEntries change through it. It
// becomes invalid once the context is removed, as clear, load and parse do.
BtDirHistContext* BtDirHistLib::findContext(const char* name) const {
    for (BtList<BtDirHistContext*>::ReadCursor cursor(contexts); !cursor.atEnd; cursor.next()) {
        if (cursor.data()->name == name) {
            return cursor.data();
        }
    }
    return nullptr;
}

void BtDirHistLib::workspaceChanged(const BtStr& previousDataDir) {
    if (path.isNull() || path.comparePrefix(previousDataDir.cStr()) != 0) {
        return;
    }
    // With the previous directory "/old" and the path "/old/hist", the four leading characters are
    // cut and "/hist" is appended to the current data directory. The load that follows replaces
    // the contexts in memory without saving them first.
    path = BtDataDir() + path.fromIndex(previousDataDir.length());
    load();
}

void BtDirHistLib::load() {
    if (path.isNull()) {
        return;
    }
    // Checked before the open so that an absent file, the normal state before the first save,
    // produces no message.
    if (!BtFileExists(path.cStr()) || !BtFileIsReadable(path.cStr())) {
        removeAllContexts();
        return;
    }
    BtExceptionHandler handler;
    std::ifstream in(path.cStr());
    if (!in) {
        handler.reportError("Unable to open \"%s\".", path.cStr());
        removeAllContexts();
    } else if (!read(in, handler)) {
        handler.reportError("Unable to read \"%s\".", path.cStr());
        // Needed after either kind of failure: a bad header stops read before parse has removed
        // the old contexts, and a bad body leaves those read up to that point.
        removeAllContexts();
    }
    addMessagesTo(BtGlobalExceptionHandler, handler);
}

void BtDirHistLib::save() {
    if (path.isNull()) {
        return;
    }
    const BtStr& dataDir = BtDataDir();
    if (path.comparePrefix(dataDir.cStr()) == 0) {
        // Without this return, creating the parents of the file's directory below would also
        // create a missing data directory.
        if (!BtIsDirectory(dataDir.cStr())) {
            return;
        }
        BtStr directory;
        BtSplitPath(path, &directory, nullptr, nullptr);
        if (!directory.isNull() && !BtFileExists(directory.cStr())) {
            BtMakeDirectories(directory);
        }
    }
    // Existence is tested first, so that a file not there yet goes on to be created.
    if (BtFileExists(path.cStr()) && !BtFileIsWritable(path.cStr())) {
        return;
    }
    BtExceptionHandler handler;
    // Opening discards the old content, so write has to put out the complete history each time.
    std::ofstream out(path.cStr(), std::ios::out | std::ios::trunc);
    if (!out) {
        handler.reportWarning("Unable to save file \"%s\".", path.cStr());
        BtPrintMessages(handler);
        // Returning here keeps the warning, which has just been printed, from also being added to
        // the process-wide handler.
        return;
    }
    // The result is not needed: a failure has left its reason on handler, and the next line passes
    // it on.
    write(out, handler);
    addMessagesTo(BtGlobalExceptionHandler, handler);
}

bool BtDirHistLib::read(std::istream& in, BtExceptionHandler& handler) {
    // parse runs only after a good header, so a refused header leaves the present contexts as they
    // were.
    return readHeader(in, handler) && parse(in, handler);
}

bool BtDirHistLib::write(std::ostream& out, BtExceptionHandler& handler) const {
    if (!writeHeader(out, handler)) {
        return false;
    }
    // Reports nothing itself; a failed stream stays failed, and the flush below turns that into
    // the error.
    writeContexts(out);
    return BtFlushDirFileBody(out, handler);
}

bool BtDirHistLib::readHeader(std::istream& in, BtExceptionHandler& handler) {
    return BtReadDirFileHeader(in, BtDirHistFileId, kBtDirHistFileVersion, handler);
}

bool BtDirHistLib::parse(std::istream& in, BtExceptionHandler& handler) {
    removeAllContexts();
    return BtReadTaggedEntries(in, handler, [&](const BtStr& tag, BtStr& value, bool isValue) {
        if (tag == kContextTag && !isValue) {
            // Filled as a local and appended only when complete, so a block that fails adds no
            // context, while those before it stay.
            BtDirHistContext context;
            if (!readContext(value, context, handler)) {
                handler.reportError("Unable to read entry from %s section.", kContextTag);
                return false;
            }
            appendContext(context);
        }
        return true;
    });
}

bool BtDirHistLib::writeHeader(std::ostream& out, BtExceptionHandler& handler) const {
    return BtWriteDirFileHeader(out, BtDirHistFileId, kBtDirHistFileVersion, handler);
}

void BtDirHistLib::writeContexts(std::ostream& out) const {
    for (BtList<BtDirHistContext*>::ReadCursor cursor(contexts); !cursor.atEnd; cursor.next()) {
        const BtDirHistContext& context = *cursor.data();
        // Built and checked before anything is written, so a context can be skipped without
        // leaving an open block in the file. It stays null for a context without a name, which
        // then gets no NAME line.
        BtStr nameLine;
        if (!context.name.isNull()) {
            std::ostringstream line;
            line << kNameTag << ": ";
            BtDataWriter(line).writeQuotedString(context.name.cStr());
            nameLine = line.str().c_str();
            if (!BtBodyLineReadsBack(nameLine)) {
                continue;
            }
        }
        out << kContextTag << " {\n";
        if (!nameLine.isNull()) {
            out << "  " << nameLine << "\n";
        }
        out << "  " << kEntriesTag << " {\n";
        int written = 0;
        // Counts lines written, not entries looked at: if the two newest of 30 entries are left
        // out, the third to the 22nd are written.
        for (BtList<BtStr*>::ReadCursor entry(context.entries); !entry.atEnd && written < kBtDirHistMaxWrittenEntries;
             entry.next()) {
            const BtStr text = contractionVariable.isNull() ? *entry.data()
                                                            : BtContractEnv(*entry.data(), contractionVariable);
            // Takes the line as it will be written, after any contraction, together with the entry
            // it must turn back into.
            if (entryReadsBack(text, *entry.data())) {
                out << "    " << text << "\n";
                ++written;
            }
        }
        out << "  }\n}\n";
    }
}

void BtDirHistLib::appendContext(const BtDirHistContext& context) { contexts.append(context); }

void BtDirHistLib::removeLastContext() { contexts.removeLast(); }

void BtDirHistLib::removeAllContexts() { contexts.clear(); }

// BtDirConfig: the names a directory's configuration file hides from the file dialog.
#include "toolkit/BtDirConfig.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "toolkit/BtDataWriter.h"
#include "toolkit/BtDirFileFormat.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileCheck.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtTaggedEntry.h"

// Keeps a directory's hidden names in a small tagged text file and edits them as a list in memory.
// load and save wrap the stream functions: they build the path, test access, open the file and
// print what their handler collected. read checks the header before parse passes each block to
// parseHiddenFiles, and write produces the same header and block in that order, so both sides must
// change together. No state is kept between calls; the caller passes the list each time.
const BtStr BtDirConfigFileId("Orvik Lumarin Directory Configuration File");
const char BtDirConfigFileName[] = ".orvik_dir_config";

namespace {

const char kHiddenFilesTag[] = "HIDDEN_FILES";

}  // namespace

BtStr BtDirConfigFilePath(const BtStr& directory) {
    // An existing slash is not doubled, so "/a" and "/a/" name the same file.
    const BtStr withSlash = directory.endsWith("/") ? directory : directory + "/";
    return withSlash + BtDirConfigFileName;
}

void BtDirConfig::load(BtDLList<BtStr>& list, const BtStr& directory) {
    list.clear();
    const BtStr path = BtDirConfigFilePath(directory);
    BtExceptionHandler handler;
    if (!BtCheckReadable(path.cStr(), handler)) {
        // A directory without the file simply hides nothing.
        return;
    }
    std::ifstream in(path.cStr());
    if (!in) {
        return;
    }
    read(list, in, handler);
    // The result of read is not passed on: after a failure the list holds the names parsed up to
    // that point, and the printed messages are the only sign.
    BtPrintMessages(handler);
}

bool BtDirConfig::save(const BtDLList<BtStr>& list, const BtStr& directory) {
    const BtStr path = BtDirConfigFilePath(directory);
    BtExceptionHandler handler;
    bool written = false;
    // Checked before opening, because opening with trunc already empties the old file.
    if (BtCheckWritable(path.cStr(), handler)) {
        std::ofstream out(path.cStr(), std::ios::out | std::ios::trunc);
        if (!out) {
            handler.reportError("Unable to save file \"%s\".", path.cStr());
        } else {
            written = write(list, out, handler);
        }
    }
    BtPrintMessages(handler);
    return written;
}

bool BtDirConfig::isHidden(const BtDLList<BtStr>& list, const BtStr& name) {
    for (BtList<BtStr*>::ReadCursor cursor(list); !cursor.atEnd; cursor.next()) {
        if (*cursor.data() == name) {
            return true;
        }
    }
    return false;
}

void BtDirConfig::setHidden(BtDLList<BtStr>& list, const BtStr& name, bool hide) {
    if (hide) {
        if (!isHidden(list, name)) {
            list.append(BtBaseName(name));
        }
        return;
    }
    for (BtList<BtStr*>::Cursor cursor(list); !cursor.atEnd; cursor.next()) {
        if (*cursor.data() == name) {
            // remove takes the element out and yields its pointer, which is deleted here. The loop
            // then goes on, since the name may occur more than once.
            delete cursor.remove();
        }
    }
}

void BtDirConfig::clear(BtDLList<BtStr>& list) { list.clear(); }

bool BtDirConfig::read(BtDLList<BtStr>& list, std::istream& in, BtExceptionHandler& handler) {
    if (!readHeader(in, handler)) {
        handler.reportError("Unable to validate datafile header.");
        handler.reportError("Not a valid %s.", BtDirConfigFileId.cStr());
        return false;
    }
    return parse(list, in, handler);
}

bool BtDirConfig::write(const BtDLList<BtStr>& list, std::ostream& out, BtExceptionHandler& handler) {
    if (!writeHeader(out, handler)) {
        return false;
    }
    writeHiddenFiles(list, out);
    // writeHiddenFiles returns nothing, so a failed insertion shows only in the stream's state,
    // and this last step supplies the result.
    return BtFlushDirFileBody(out, handler);
}

bool BtDirConfig::readHeader(std::istream& in, BtExceptionHandler& handler) {
    return BtReadDirFileHeader(in, BtDirConfigFileId, kBtDirConfigFileVersion, handler);
}

bool BtDirConfig::writeHeader(std::ostream& out, BtExceptionHandler& handler) {
    return BtWriteDirFileHeader(out, BtDirConfigFileId, kBtDirConfigFileVersion, handler);
}

bool BtDirConfig::parse(BtDLList<BtStr>& list, std::istream& in, BtExceptionHandler& handler) {
    return BtReadTaggedEntries(in, handler, [&](const BtStr& tag, BtStr& value, bool isValue) {
        if (tag == kHiddenFilesTag && !isValue) {
            return parseHiddenFiles(list, value, handler);
        }
        return true;
    });
}

bool BtDirConfig::parseHiddenFiles(BtDLList<BtStr>& list, const BtStr& blockText, BtExceptionHandler& handler) {
    list.clear();
    // Scanning consumes the text from the front, so it works on a copy of the const block.
    BtStr text = blockText;
    text.trimLeft();
    while (!text.isNull() && text.length() > 0) {
        BtStr name;
        if (!BtScanDoubleQuoted(text, name, handler)) {
            return false;
        }
        // Without this trim, blanks after the last name would keep the loop going and send the
        // scanner after a name that is not there.
        text.trimLeft();
        list.append(name);
    }
    return true;
}

void BtDirConfig::writeHiddenFiles(const BtDLList<BtStr>& list, std::ostream& out) {
    out << kHiddenFilesTag << " {\n";
    for (BtList<BtStr*>::ReadCursor cursor(list); !cursor.atEnd; cursor.next()) {
        std::ostringstream line;
        BtDataWriter(line).writeQuotedString(cursor.data()->cStr());
        // The line is built apart from out so that it can be tested whole before any of it reaches
        // the file.
        const BtStr text = line.str().c_str();
        if (BtBodyLineReadsBack(text)) {
            out << "  " << text << "\n";
        }
    }
    out << "}\n";
}

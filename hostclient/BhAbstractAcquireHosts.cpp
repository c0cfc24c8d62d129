// BhAbstractAcquireHosts: the list operations and the reader and writer of "acquirehosts.dat".
#include "hostclient/BhAbstractAcquireHosts.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "toolkit/BtDataFileHeader.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtFileCheck.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtFileOps.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtReplaceFile.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtTaggedEntry.h"

namespace {

// Keeps lists of host texts and moves them between memory and a tagged text file. Loading runs
// from load through readFile and read to BhReadHostListSection, which calls itself for a machine
// block; saving runs from save to write, which checks everything before it emits anything. The
// list operations reach their data through _hostList, which looks up the local machine's list
// afresh on each call and falls back to the default list. The writability checks mirror the
// reader's parsing rules, so the two must change together.
constexpr const char* kFileName = "acquirehosts.dat";
constexpr const char* kFileId = "Orvik Lumarin Acquire Hosts File";
constexpr float kFileVersion = 2.0f;
constexpr const char* kNewFormatVariable = "ORVIK_ACQUIRE_HOSTS_NEW_FORMAT";
constexpr const char* kNewFormatWord = "yes";

constexpr const char* kHostsTag = "HOSTS";
constexpr const char* kCurrentTag = "CURRENT";
constexpr const char* kCurrentHostTag = "CURRENT_HOST";
constexpr const char* kHostNameTag = "HOSTNAME";
constexpr const char* kMachineTag = "ACQUIRE_HOSTS";

bool isSpace(char c) {
    // The cast is needed because std::isspace is undefined for negative values other than EOF,
    // which bytes above 127 become where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A host text that a HOSTS block line gives back unchanged: one word that does not begin a
// comment or a closing line, opens no nested block and does not continue onto the next line.
bool isWritableHost(const BtStr& host) {
    const int n = host.length();
    if (host.isNull() || n == 0) {
        return false;
    }
    const char* text = host.cStr();
    if (text[0] == '#' || text[0] == '}' || text[n - 1] == '\\') {
        return false;
    }
    // White space and zero bytes are refused anywhere, but a brace only by its position: "a{b"
    // passes, while "a{" and "a{#b" do not.
    for (int i = 0; i < n; ++i) {
        if (isSpace(text[i]) || text[i] == '\0') {
            return false;
        }
        // A brace that ends the line, or only a comment after it, opens a nested block.
        if (text[i] == '{' && (i == n - 1 || text[i + 1] == '#')) {
            return false;
        }
    }
    return true;
}

// A machine name that a HOSTNAME entry gives back unchanged: the value of one line, which the
// reader trims and would continue at a trailing backslash.
bool isWritableMachineName(const BtStr& name) {
    if (name.isNull()) {
        return false;
    }
    const int n = name.length();
    // A HOSTNAME entry with an empty value still has its tag, whereas an empty line in a HOSTS
    // block yields no word; hence empty is accepted here and refused for hosts.
    if (n == 0) {
        return true;
    }
    const char* text = name.cStr();
    if (isSpace(text[0]) || isSpace(text[n - 1]) || text[n - 1] == '\\') {
        return false;
    }
    // Inner blanks are fine, as in "lab pc 3", because this value is not split into words; a line
    // feed would end the entry early.
    for (int i = 0; i < n; ++i) {
        if (text[i] == '\n' || text[i] == '\0') {
            return false;
        }
    }
    return true;
}

bool checkWritable(const BhAbstractAcquireHosts::HostList& list) {
    // Stops at the first host that cannot be held, so a refusal pushes one message. An empty list
    // passes.
    for (int i = 0; i < list.hosts.size; ++i) {
        if (!isWritableHost(list.hosts[i])) {
            BtAddGlobalError("The host \"" + list.hosts[i].printable() +
                             "\" is not a single word that the acquirehosts file can hold.");
            return false;
        }
    }
    return true;
}

bool checkWritable(const BtStr& machineName, const BhAbstractAcquireHosts::HostList& list) {
    if (!isWritableMachineName(machineName)) {
        BtAddGlobalError("The machine name \"" + machineName.printable() + "\" cannot be held by the acquirehosts file.");
        return false;
    }
    return checkWritable(list);
}

void writeMachineBlock(std::ostream& out, const BtStr& machineName, const BhAbstractAcquireHosts::HostList& list) {
    out << kMachineTag << " {\n";
    out << "  " << kHostNameTag << ": " << machineName << "\n";
    // Level 1 sets the list two blanks in from the block's braces and makes it end with
    // CURRENT_HOST, the tag the reader expects inside a machine block.
    list.write(out, 1);
    out << "}\n";
}

// The characters at which a HOSTS value is split into host texts.
bool isHostSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Appends the words of a HOSTS value to names.
void appendHostWords(const BtStr& value, std::vector<BtStr>& names) {
    // Runs of separators collapse and those at either end yield nothing, so " a  b\n" gives a and
    // b. Hosts sharing a line therefore read the same as hosts on lines of their own.
    const char* text = value.cStr();
    const int n = value.length();
    int i = 0;
    while (i < n) {
        while (i < n && isHostSeparator(text[i])) {
            ++i;
        }
        const int start = i;
        while (i < n && !isHostSeparator(text[i])) {
            ++i;
        }
        if (i > start) {
            names.push_back(BtStr(text + start, i - start));
        }
    }
}

// The entries of one level: the top level of the file (machines not null: ACQUIRE_HOSTS blocks
// and CURRENT) or the body of an ACQUIRE_HOSTS block (hostName not null: HOSTNAME and
// CURRENT_HOST). out is emptied first and receives the hosts and current index only when the level
// is complete. False when an error has been pushed.
bool BhReadHostListSection(BhAbstractAcquireHosts::HostList& out, std::istream& in, BtStr* hostName,
                         std::map<BtStr, BhAbstractAcquireHosts::HostList>* machines, std::ostream& notes) {
    // Because the list is emptied before parsing, a failed section leaves it empty with no current
    // host, not with its earlier contents.
    out.hosts.setSize(0);
    out.current = -1;
    const bool topLevel = machines != nullptr;
    // Each level knows only its own tag: CURRENT inside a machine block, or CURRENT_HOST at the
    // top level, is merely noted as unknown.
    const char* currentTag = topLevel ? kCurrentTag : kCurrentHostTag;
    std::vector<BtStr> names;
    // The first position of each name, for the current-host look-ups.
    std::map<BtStr, int> firstPositions;
    int current = -1;
    const bool complete = BtReadTaggedEntries(in, BtGlobalExceptionHandler, [&](const BtStr& tag, BtStr& value, bool) {
        if (tag.compareNoCase(kHostsTag) == 0) {
            // Several HOSTS blocks of one level add up. After a first block "a b", a second block
            // "c a" enters c at 2 and a at 3, and only these new words are indexed.
            const size_t before = names.size();
            appendHostWords(value, names);
            for (size_t i = before; i < names.size(); ++i) {
                // emplace does not overwrite, so a host listed at 0 and 3 is looked up as 0, the
                // first match, as in findHost.
                firstPositions.emplace(names[i], static_cast<int>(i));
            }
        } else if (tag == kHostNameTag) {
            // At the top level there is nowhere to put the name, and the entry is dropped without
            // a note.
            if (hostName != nullptr) {
                *hostName = value;
            }
        } else if (tag.compareNoCase(currentTag) == 0) {
            // Only names read so far are known, so the current entry must come after the HOSTS
            // block that lists its host.
            const auto found = firstPositions.find(value);
            if (found == firstPositions.end()) {
                const char* subject = topLevel ? "The CURRENT host (" : "The CURRENT_HOST (";
                BtAddGlobalError(subject + value.printable() + ") does not exist in the HOSTS section.");
                return false;
            }
            // A repeated current entry replaces the earlier choice.
            current = found->second;
        } else if (topLevel && tag == kMachineTag) {
            // Filled as a local and stored only once the block is complete and named, since
            // HOSTNAME may stand anywhere in the block. Blocks stored before a later failure stay
            // in machines, and a repeated machine name replaces the earlier list.
            BhAbstractAcquireHosts::HostList machineList;
            BtStr machineName;
            BtISStream body(value.cStr());
            // The body is parsed from a stream of its own; passing null for machines makes the
            // call treat it as a machine block and keeps such blocks from nesting.
            if (!BhReadHostListSection(machineList, body, &machineName, nullptr, notes)) {
                // Pushed after the inner call's message, so the specific cause lies beneath this
                // general one.
                BtAddGlobalError("Error reading ACQUIRE_HOSTS section.");
                return false;
            }
            if (machineName.isNull()) {
                BtAddGlobalError("No HOSTNAME specified in ACQUIRE_HOSTS section.");
                return false;
            }
            (*machines)[machineName] = machineList;
        } else {
            notes << "Unknown tag in acquirehosts file: " << tag.printable() << "\n";
        }
        return true;
    });
    if (!complete) {
        return false;
    }
    // Checked once the whole level has been read. It applies to machine blocks as well, so a
    // single block without hosts fails the entire file.
    if (names.empty()) {
        BtAddGlobalError("No HOSTS is specified.");
        return false;
    }
    // Still -1 only when no current entry was read, because each accepted entry stores a position
    // found in the list.
    if (current < 0) {
        BtAddGlobalError("No CURRENT host is specified.");
        return false;
    }
    out.hosts.resize(static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        out.hosts[static_cast<int>(i)] = names[i];
    }
    out.current = current;
    return true;
}

}  // namespace

BtStr BhAcquireHostsFilePath() {
    return BtConfigDir() + kFileName;
}

bool BhNewFormatRequested(BtAbstractEnv& env) {
    const BtStr value = BtGetEnv(kNewFormatVariable, env);
    return !value.isNull() && std::strncmp(value.cStr(), kNewFormatWord, std::strlen(kNewFormatWord)) == 0;
}

bool BhPerMachinePresetsRequested(BtAbstractEnv& env) {
    const BtStr value = BtGetEnv(kNewFormatVariable, env);
    return !value.isNull() && value == kNewFormatWord;
}

void BhAbstractAcquireHosts::HostList::write(std::ostream& out, int level) const {
    BtStr indent("");
    indent.appendRepeated(2 * level, ' ');
    out << indent << kHostsTag << " {\n";
    for (int i = 0; i < hosts.size; ++i) {
        out << indent << "  " << hosts[i] << "\n";
    }
    if (level == 0) {
        out << "}\n" << kCurrentTag << ": ";
    } else {
        out << indent << "}\n" << indent << kCurrentHostTag << ": ";
    }
    // The file holds the current host's name, not its index, and the reader insists on a listed
    // name; an index of 5 among 3 hosts therefore falls back to the first host. With hosts a, b, a
    // and index 2, the entry written is a, which reads back as index 0.
    if (current >= 0 && current < hosts.size) {
        out << hosts[current];
    } else if (hosts.size > 0) {
        out << hosts[0];
    }
    out << "\n";
}

BhAbstractAcquireHosts::HostList& BhAbstractAcquireHosts::_hostList() {
    // The result is a reference into this object. Adding or erasing the local machine's entry in
    // machineLists changes which list is in use, so a reference obtained earlier may then denote
    // the wrong list or an erased one.
    const auto found = machineLists.find(localHostName());
    return found == machineLists.end() ? defaultList : found->second;
}

BtStr& BhAbstractAcquireHosts::currentHost() {
    HostList& list = _hostList();
    return list.hosts[list.current];
}

bool BhAbstractAcquireHosts::findHost(const BtStr& name, int* index) {
    const BtDArray<BtStr>& list = hosts();
    for (int i = 0; i < list.size; ++i) {
        if (list[i] == name) {
            if (index != nullptr) {
                *index = i;
            }
            return true;
        }
    }
    return false;
}

void BhAbstractAcquireHosts::addHost(const BtStr& name) {
    // Duplicates are kept and the current index is untouched, so the first host added to an empty
    // list does not become current by itself.
    hosts().append(name);
}

void BhAbstractAcquireHosts::setCurrentIndex(int index) {
    _hostList().current = index;
}

void BhAbstractAcquireHosts::setCurrentHost(const BtStr& name) {
    HostList& list = _hostList();
    if (list.hosts.size == 0) {
        list.current = -1;
        return;
    }
    // findHost leaves index alone when the name is missing, which makes this 0 the fallback
    // choice.
    int index = 0;
    findHost(name, &index);
    list.current = index;
}

void BhAbstractAcquireHosts::setHostList(const BtDLList<BtStr>& list) {
    BtDArray<BtStr>& target = hosts();
    // The current index keeps its old value, so after the list has been shortened it must be set
    // again before currentHost is called.
    target.resize(list.count);
    int i = 0;
    // Both ends are tested, so neither the linked list nor the array is overrun should the count
    // and the links disagree.
    for (BtList<BtStr*>::ReadCursor cursor(list); !cursor.atEnd && i < target.size; cursor.next(), ++i) {
        target[i] = *cursor.data();
    }
}

void BhAbstractAcquireHosts::setHosts(const BtArray<BtStr>& newHosts) {
    BtDArray<BtStr>& target = hosts();
    target.resize(newHosts.size);
    for (int i = 0; i < newHosts.size; ++i) {
        target[i] = newHosts[i];
    }
}

bool BhAbstractAcquireHosts::newFormatRequested() {
    return BhNewFormatRequested(env());
}

bool BhAbstractAcquireHosts::write(std::ostream& out) {
    // A single machine list forces the new format whatever the environment says, because the old
    // format has no place for it.
    const bool newFormat = !machineLists.empty() || newFormatRequested();
    const bool localHasList = machineLists.find(localHostName()) != machineLists.end();
    // In the new format the local machine gets a block even without a list of its own. It is
    // written from defaultList and machineLists stays unchanged, but reading the file back gives
    // this machine its own list.
    const bool writesLocalBlock = newFormat && !localHasList;
    // Checked without a machine name because the top-level block carries none.
    if (!checkWritable(_hostList())) {
        return false;
    }
    for (const auto& entry : machineLists) {
        if (!checkWritable(entry.first, entry.second)) {
            return false;
        }
    }
    // The name is what still needs testing here; with no local machine list, defaultList is the
    // list in use and has already passed.
    if (writesLocalBlock && !checkWritable(localHostName(), defaultList)) {
        return false;
    }
    if (newFormat) {
        BtWriteDataFileHeader(out, kFileId, kFileVersion);
    }
    _hostList().write(out, 0);
    for (const auto& entry : machineLists) {
        writeMachineBlock(out, entry.first, entry.second);
    }
    if (writesLocalBlock) {
        writeMachineBlock(out, localHostName(), defaultList);
    }
    return true;
}

bool BhAbstractAcquireHosts::save() {
    const BtStr path = BhAcquireHostsFilePath();
    if (!BtCheckWritable(path.cStr(), BtGlobalExceptionHandler)) {
        return false;
    }
    // The contents are built in memory first, so a refusal by write comes before BtReplaceFile is
    // called at all.
    std::ostringstream contents;
    if (write(contents)) {
        switch (BtReplaceFile(path, contents.str())) {
        case BtReplaceResult::kReplaced:
            return true;
        case BtReplaceResult::kNotOpened:
            BtReportGlobalError("Unable to open \"%s\".", path.cStr());
            return false;
        // Leaves the switch to share the final message with contents that write refused.
        case BtReplaceResult::kNotWritten:
            break;
        }
    }
    BtReportGlobalError("Unable to write \"%s\".", path.cStr());
    return false;
}

bool BhAbstractAcquireHosts::read(std::istream& in, std::ostream& notes) {
    // peek leaves the character in the stream for the reader that follows. The header id begins
    // with "O" and an old-format file normally with the "H" of HOSTS; an empty stream gives EOF,
    // skips the header and then fails for lack of hosts.
    if (in.peek() == static_cast<unsigned char>(kFileId[0])) {
        // Marks the newest message beforehand so that only errors from reading the header count,
        // not older ones still on the handler.
        const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
        BtReadDataFileHeader(in, kFileId, BtGlobalExceptionHandler, kFileVersion);
        if (BtGlobalExceptionHandler.errorAddedSince(before)) {
            return false;
        }
    }
    // The top-level list goes to defaultList even when the local machine has its own block, which
    // then is the list in use. machineLists is not cleared, so machines absent from the stream
    // keep their lists.
    return BhReadHostListSection(defaultList, in, nullptr, &machineLists, notes);
}

bool BhAbstractAcquireHosts::readFile(const BtStr& path) {
    const BtStr directory = BtDirName(path);
    if (!directory.isNull() && !BtIsDirectory(directory.cStr())) {
        BtMakeDirectories(directory);
    }
    if (!BtCheckReadable(path.cStr(), BtGlobalExceptionHandler)) {
        return false;
    }
    std::ifstream in(path.cStr(), std::ios_base::in | std::ios_base::binary);
    if (!in.is_open()) {
        BtReportGlobalError("Unable to open \"%s\".", path.cStr());
        return false;
    }
    // A device error can look like an early end of input to the parser, so bad is tested even
    // after read succeeds; reaching the end of the file does not set it.
    if (!read(in, std::cerr) || in.bad()) {
        BtReportGlobalError("Unable to read \"%s\".", path.cStr());
        return false;
    }
    return true;
}

bool BhAbstractAcquireHosts::load() {
    return readFile(BhAcquireHostsFilePath());
}

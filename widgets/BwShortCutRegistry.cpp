// BwShortCutRegistry: the process-wide registry of application functions and their keys.
#include "widgets/BwShortCutRegistry.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileCheck.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtFileOps.h"
#include "toolkit/BtLog.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtReplaceFile.h"
#include "toolkit/BtReport.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwKeyNames.h"

namespace {

// Bytes of a formatted log line, terminator included.
constexpr int kLogLineBytes = 1024;

// Function-local static, so the id exists from the first call on. It starts null, and
// BwShortCutFileId answers a null id with kBwShortCutFileId.
BtStr& fileId() {
    static BtStr id;
    return id;
}

// Two keyless entries are equal whatever their keysym and modifiers hold, since these can be left
// over from an earlier key. With keys, the keysyms must match exactly: "s" and "S" differ here,
// although takeSections treats them as one key when it looks for conflicts.
bool sameKey(const BwWidgetShortCut& function, const BwShortCutSection& section) {
    if (function.noKey || section.noKey) {
        return function.noKey && section.noKey;
    }
    return function.keysym == section.keysym && function.modifiers == section.modifiers;
}

// Shared by the two public removals: the defined flag must match, so removing a function never
// takes away a placeholder of that name, nor the reverse.
void removeWhere(const BtStr& name, bool defined) {
    BwShortCutRegistry& registry = BwShortCuts();
    const int i = registry.find(name);
    if (i >= 0 && registry.shortCuts[i].defined == defined) {
        registry.removeAt(i);
    }
}

}  // namespace

// The first match is the only one, because add refuses a name that is already there. Positions
// hold only until the next removeAt, which moves later functions down.
int BwShortCutRegistry::find(const BtStr& name) const {
    for (int i = 0; i < shortCuts.size; ++i) {
        if (shortCuts[i].function == name) {
            return i;
        }
    }
    return -1;
}

// The pointer leads into shortCuts itself, so writing through it changes the registry. Do not keep
// it over an add or a removal: after removeAt the same place can hold another function.
BwWidgetShortCut* BwShortCutRegistry::lookup(const BtStr& name) {
    const int i = find(name);
    return i < 0 ? nullptr : &shortCuts[i];
}

bool BwShortCutRegistry::add(const BtStr& name, bool isDefined) {
    if (find(name) >= 0) {
        std::cerr << "Short cut function already exists: " << name << "\n";
        return false;
    }
    BwWidgetShortCut shortCut;
    shortCut.function = name;
    shortCut.defined = isDefined;
    shortCuts.append(shortCut);
    return true;
}

// Moves the later functions down one by one instead of filling the gap with the last, because the
// order is also the file's order. With 4 functions and i = 1, 2 goes to 1, 3 goes to 2 and the
// size becomes 3. Nothing checks i, so it must be a valid position.
void BwShortCutRegistry::removeAt(int i) {
    for (int j = i + 1; j < shortCuts.size; ++j) {
        shortCuts[j - 1] = shortCuts[j];
    }
    shortCuts.resize(shortCuts.size - 1);
}

// The name is not read again once the first listener runs, so callers may pass a reference into
// shortCuts. A listener removed by an earlier one in the same round is still called from the copy.
void BwShortCutRegistry::callListeners(const BtStr& name) {
    const auto found = listeners.find(name);
    if (found == listeners.end()) {
        return;
    }
    // A listener may change the list; call a copy.
    const BtDArray<Listener> calls = found->second;
    for (int i = 0; i < calls.size; ++i) {
        calls[i].call();
    }
}

void BwShortCutRegistry::callAllListeners() {
    for (int i = 0; i < shortCuts.size; ++i) {
        callListeners(shortCuts[i].function);
    }
}

// Sections are taken one at a time, so a later one wins a shared key: if A and B start without
// keys and the file gives both Ctrl+S, A takes it first, then B's section clears A and B keeps it.
void BwShortCutRegistry::takeSections(const BtDArray<BwShortCutSection>& sections) {
    for (int s = 0; s < sections.size; ++s) {
        const BwShortCutSection& section = sections[s];
        int i = find(section.function);
        // Aliases are tried only for unregistered names, so a registered function is never
        // redirected by an alias.
        if (i < 0) {
            const auto alias = aliases.find(section.function);
            if (alias != aliases.end()) {
                i = find(alias->second);
            }
        }
        // Also reached when the alias leads to an unregistered name; the placeholder then gets the
        // name from the file, not the alias's target. add appends, so the new function is the last
        // one.
        if (i < 0) {
            add(section.function, false);
            i = shortCuts.size - 1;
        }
        // Must come before the conflict search: a section that changes nothing must not take the
        // key away from another function that shares it.
        if (sameKey(shortCuts[i], section)) {
            continue;
        }
        if (!section.noKey) {
            // Upper case on both sides makes the conflict test blind to letter case: Control with
            // "s" here clears another function that has Control with "S".
            const unsigned long key = BwToUpperKeysym(section.keysym);
            for (int j = 0; j < shortCuts.size; ++j) {
                BwWidgetShortCut& other = shortCuts[j];
                if (j != i && !other.noKey && other.modifiers == section.modifiers &&
                    BwToUpperKeysym(other.keysym) == key) {
                    // The old keysym stays behind; noKey alone decides whether it counts.
                    other.noKey = true;
                    other.modifiers = 0;
                }
            }
        }
        BwWidgetShortCut& function = shortCuts[i];
        // A keyless section may still carry modifiers from the file, so they are set to 0 here
        // together with the keysym.
        function.noKey = section.noKey;
        function.keysym = section.noKey ? 0 : section.keysym;
        function.modifiers = section.noKey ? 0 : section.modifiers;
    }
}

BwShortCutRegistry& BwShortCuts() {
    static BwShortCutRegistry registry;
    return registry;
}

void BwAddShortCutFunction(const BtStr& name) { BwShortCuts().add(name, true); }

void BwAddShortCutPlaceholder(const BtStr& name) { BwShortCuts().add(name, false); }

// A taken name leaves the existing function as it was, its defaults included. The current key and
// the default start equal; BwResetShortCutsToDefaults later copies the default back.
void BwDefineShortCut(const BtStr& name, unsigned long keysym, int modifiers) {
    BwShortCutRegistry& registry = BwShortCuts();
    if (!registry.add(name, true)) {
        return;
    }
    // add has just appended the function, so it is the last element.
    BwWidgetShortCut& shortCut = registry.shortCuts[registry.shortCuts.size - 1];
    shortCut.defaultKeysym = keysym;
    shortCut.keysym = keysym;
    shortCut.defaultNoKey = false;
    shortCut.noKey = false;
    shortCut.defaultModifiers = modifiers;
    shortCut.modifiers = modifiers;
}

void BwRemoveShortCutFunction(const BtStr& name) { removeWhere(name, true); }

void BwRemoveShortCutPlaceholder(const BtStr& name) { removeWhere(name, false); }

void BwRemoveUnusedShortCuts() {
    BwShortCutRegistry& registry = BwShortCuts();
    // Runs from the end because removeAt shifts only later functions, which have already been
    // checked; going forward would skip the one after each removal.
    for (int i = registry.shortCuts.size - 1; i >= 0; --i) {
        if (!registry.shortCuts[i].defined && registry.shortCuts[i].widgets.size == 0) {
            registry.removeAt(i);
        }
    }
}

bool BwHasShortCut(const BtStr& name) { return BwShortCuts().find(name) >= 0; }

// Only the current key changes, not the default, and other functions with the same key keep
// theirs, unlike in takeSections. Listeners are called even when the key is the same as before.
void BwSetShortCutKey(const BtStr& name, unsigned long keysym, int modifiers) {
    BwWidgetShortCut* shortCut = BwShortCuts().lookup(name);
    if (shortCut == nullptr) {
        return;
    }
    shortCut->keysym = keysym;
    shortCut->modifiers = modifiers;
    shortCut->noKey = false;
    // Called last, so listeners see the new key; shortCut is not used afterwards, as a listener
    // may change the registry.
    BwShortCuts().callListeners(name);
}

void BwClearShortCutKey(const BtStr& name) {
    BwWidgetShortCut* shortCut = BwShortCuts().lookup(name);
    if (shortCut == nullptr) {
        return;
    }
    // The keysym is left in place, so readers must test noKey before using it.
    shortCut->noKey = true;
    shortCut->modifiers = 0;
    BwShortCuts().callListeners(name);
}

// Copies field by field to leave out widgets and bindAccelerator, so the caller's array holds no
// widget pointers that could outlive their widgets.
void BwGetShortCuts(BtDArray<BwWidgetShortCut>& array) {
    const BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
    array.resize(shortCuts.size);
    for (int i = 0; i < shortCuts.size; ++i) {
        BwWidgetShortCut copy;
        copy.function = shortCuts[i].function;
        copy.defaultKeysym = shortCuts[i].defaultKeysym;
        copy.defaultNoKey = shortCuts[i].defaultNoKey;
        copy.keysym = shortCuts[i].keysym;
        copy.noKey = shortCuts[i].noKey;
        copy.defaultModifiers = shortCuts[i].defaultModifiers;
        copy.modifiers = shortCuts[i].modifiers;
        copy.defined = shortCuts[i].defined;
        array[i] = copy;
    }
}

// The name need not be registered: the list is created on first use. A listener added twice is
// called twice.
void BwAddShortCutListener(const BtStr& name, BwShortCutRegistry::Listener listener) {
    BwShortCuts().listeners[name].append(listener);
}

void BwRemoveShortCutListener(const BtStr& name, BwShortCutRegistry::Listener listener) {
    auto& listeners = BwShortCuts().listeners;
    const auto found = listeners.find(name);
    if (found == listeners.end()) {
        return;
    }
    BtDArray<BwShortCutRegistry::Listener>& list = found->second;
    for (int i = 0; i < list.size; ++i) {
        if (list[i] == listener) {
            // Closes the gap by shifting, which keeps the calling order of the remaining
            // listeners.
            for (int j = i + 1; j < list.size; ++j) {
                list[j - 1] = list[j];
            }
            list.resize(list.size - 1);
            break;
        }
    }
    if (list.size == 0) {
        listeners.erase(found);
    }
}

void BwAddShortCutAlias(const BtStr& oldName, const BtStr& newName) {
    // emplace keeps an existing entry, so the first alias given for an old name stays.
    BwShortCuts().aliases.emplace(oldName, newName);
}

void BwSetShortCutFileId(const BtStr& id) { fileId() = id; }

BtStr BwShortCutFileId() { return fileId().isNull() ? BtStr(kBwShortCutFileId) : fileId(); }

// Placeholders are saved like defined functions, so keys for functions the program has not
// registered survive a load and a save.
bool BwSaveShortCuts(const BtStr& path) {
    BtExceptionHandler& handler = BtGlobalExceptionHandler;
    const BtStr directory = BtDirName(path);
    // A path without directory part skips this test; otherwise directories are made only when the
    // directory is not there yet.
    if (!directory.isNull() && !BtIsDirectory(directory.cStr(), true) && !BtMakeDirectories(directory)) {
        BtReportError(handler, "Unable to create parent directory for file \"%s\".", path.cStr());
    } else if (BtCheckWritable(path.cStr(), handler)) {
        BtDArray<BwShortCutSection> sections;
        const BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
        sections.resize(shortCuts.size);
        for (int i = 0; i < shortCuts.size; ++i) {
            sections[i].function = shortCuts[i].function;
            sections[i].noKey = shortCuts[i].noKey;
            sections[i].keysym = shortCuts[i].keysym;
            sections[i].modifiers = shortCuts[i].modifiers;
        }
        // The text is built in memory first, so a failure while formatting it happens before the
        // file at path is touched.
        std::ostringstream contents;
        if (BwWriteShortCutFile(contents, BwShortCutFileId(), sections)) {
            switch (BtReplaceFile(path, contents.str())) {
            case BtReplaceResult::kReplaced:
                return true;
            case BtReplaceResult::kNotOpened:
                BtReportError(handler, "Unable to create \"%s\".", path.cStr());
                break;
            // Adds no reason here; the general message after the branches still follows.
            case BtReplaceResult::kNotWritten:
                break;
            }
        }
    }
    BtReportError(handler, "Unable to save \"%s\".", path.cStr());
    return false;
}

bool BwLoadShortCuts(const BtStr& path) {
    BtExceptionHandler& handler = BtGlobalExceptionHandler;
    std::ifstream in(path.cStr(), std::ios_base::in | std::ios_base::binary);
    bool read = false;
    // Sections are gathered apart from the registry, so an error halfway through the file leaves
    // every key unchanged.
    BtDArray<BwShortCutSection> sections;
    if (!in.is_open()) {
        BtReportError(handler, "Unable to open \"%s\".", path.cStr());
    } else {
        read = BwReadShortCutFile(in, BwShortCutFileId(), sections, handler) && !in.bad();
    }
    if (!read) {
        BtReportError(handler, "Unable to read \"%s\".", path.cStr());
        return false;
    }
    BwShortCuts().takeSections(sections);
    return true;
}

// Only the header is read, so true does not mean that the sections can be read. A failed check
// also leaves messages on the process-wide handler.
bool BwIsShortCutFile(const BtStr& path) {
    std::ifstream in(path.cStr(), std::ios_base::in | std::ios_base::binary);
    if (!in.is_open()) {
        BtReportGlobalError("Unable to open \"%s\".", path.cStr());
        return false;
    }
    return BwCheckShortCutHeader(in, BwShortCutFileId(), BtGlobalExceptionHandler);
}

void BwSetShortCutDebug(bool on) { BwShortCuts().debug = on; }

void BwShortCutLog(const char* format, ...) {
    // Tested before formatting, but the caller's arguments have been evaluated by then, even with
    // the switch off.
    if (!BwShortCuts().debug) {
        return;
    }
    char line[kLogLineBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished line goes in as an argument, not as the format, so a "%" in it is printed as it
    // is.
    BtLogPrintf("short cuts: %s", line);
}

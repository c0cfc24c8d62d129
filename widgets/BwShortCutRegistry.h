// BwShortCutRegistry: the process-wide registry of application functions and their keys.
#pragma once

#include <map>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtFunctionPtr.h"
#include "toolkit/BtStr.h"
#include "widgets/BwShortCutFile.h"
#include "widgets/BwWidgetShortCut.h"

// Functions are registered by name with a default key; widgets attached to a function show its
// key ("acceleratorText") and, when bound, react to it. Changing a key touches no widget until
// the function is applied again; "apply" below means: for each attached widget, when the
// function has a key that is not blocked, bind it (when the widget binds) and show its text,
// otherwise remove the widget's accelerator (when it binds) and show no text.

/// The registry; one process-wide object (BwShortCuts()).
class BwShortCutRegistry {
public:
    using Listener = BtFunctionPtr<void()>;

    /// The position of the function named name, -1 when none.
    int find(const BtStr& name) const;
    /// The function named name, null when none.
    BwWidgetShortCut* lookup(const BtStr& name);
    /// Registers a function without key; false (after "Short cut function already exists: "
    /// with the name and a line feed on the error stream) when the name is taken.
    bool add(const BtStr& name, bool defined);
    /// Removes the function at position i (its widgets are not touched).
    void removeAt(int i);
    /// Calls every listener of the name, in the order they were added.
    void callListeners(const BtStr& name);
    /// Calls every listener of every function.
    void callAllListeners();
    /// Takes the key of each section in order (see BwLoadShortCuts); widgets and listeners are not
    /// touched.
    void takeSections(const BtDArray<BwShortCutSection>& sections);

    /// An older function name to the current one, for files that name an unregistered function.
    std::map<BtStr, BtStr> aliases;
    /// The registered functions in registration order, which is also the file's order.
    BtDArray<BwWidgetShortCut> shortCuts;
    /// When set, BwShortCutLog writes its lines.
    bool debug = false;
    /// Per function name, what to call when its key changes.
    std::map<BtStr, BtDArray<Listener>> listeners;
};

/// The process-wide registry, empty at start-up.
BwShortCutRegistry& BwShortCuts();

/// Registers a function without key (defined).
void BwAddShortCutFunction(const BtStr& name);
/// Registers a function without key that only a file named (not defined).
void BwAddShortCutPlaceholder(const BtStr& name);
/// Registers a defined function whose default and current key are keysym with modifiers; a name
/// that is taken is refused as by BwAddShortCutFunction.
void BwDefineShortCut(const BtStr& name, unsigned long keysym, int modifiers);
/// Removes the function of that name when it is defined; nothing otherwise.
void BwRemoveShortCutFunction(const BtStr& name);
/// Removes the function of that name when it is a placeholder; nothing otherwise.
void BwRemoveShortCutPlaceholder(const BtStr& name);
/// Removes every placeholder that has no widgets.
void BwRemoveUnusedShortCuts();
/// Whether the name is registered.
bool BwHasShortCut(const BtStr& name);
/// The function's current key becomes keysym with modifiers; its listeners are called. Widgets
/// follow at the next apply. Nothing for an unregistered name.
void BwSetShortCutKey(const BtStr& name, unsigned long keysym, int modifiers);
/// The function has no key (and no modifiers) now; its listeners are called.
void BwClearShortCutKey(const BtStr& name);

/// Copies of every function (no widgets), in registry order; array is resized to fit.
void BwGetShortCuts(BtDArray<BwWidgetShortCut>& array);

/// Adds a listener to the name's list.
void BwAddShortCutListener(const BtStr& name, BwShortCutRegistry::Listener listener);
/// Removes the first listener of the name's list that is this function; the last removal frees
/// the list.
void BwRemoveShortCutListener(const BtStr& name, BwShortCutRegistry::Listener listener);
/// Enters the alias from an older name unless that name already has one.
void BwAddShortCutAlias(const BtStr& oldName, const BtStr& newName);

/// The id written to short-cut files and accepted from them; the null string for
/// kBwShortCutFileId.
void BwSetShortCutFileId(const BtStr& id);
/// The id in use.
BtStr BwShortCutFileId();

/// Saves every function in registry order at path, through a temporary file that replaces the
/// old one only once it is complete. A missing directory is created ("Unable to create parent
/// directory for file \"%s\"."); a path that cannot be written gives BtCheckWritable's reasons;
/// one that cannot be created gives "Unable to create \"%s\"."; after any failure "Unable to save
/// \"%s\"." follows and the old file is as it was. Messages go to the process-wide handler.
bool BwSaveShortCuts(const BtStr& path);
/// Reads the file at path and, only when all of it was read without error, takes its sections in
/// file order: a name that is not registered is looked up through the aliases, and one still
/// unknown becomes a placeholder. A section that equals its function changes nothing; otherwise
/// every other function with a key, the same modifiers and the same letter-case-blind key loses
/// its key, and the function takes the section's key and modifiers, or no key. Widgets and
/// listeners are not touched. Failures: "Unable to open \"%s\"." or the reader's reasons, then
/// "Unable to read \"%s\"."; the registry is then as it was. Messages go to the process-wide
/// handler.
bool BwLoadShortCuts(const BtStr& path);
/// Whether the file at path opens ("Unable to open \"%s\".") and has the header of a short-cut
/// file (the header check's reasons).
bool BwIsShortCutFile(const BtStr& path);

/// The debug switch of BwShortCutLog.
void BwSetShortCutDebug(bool on);
/// With the debug switch on: the printf-formatted text (cut at 1023 characters) after "short
/// cuts: " as one line of the program log.
void BwShortCutLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

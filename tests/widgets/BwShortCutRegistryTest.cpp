// Tests of the short-cut registry without widgets: registration, keys and listeners, the texts of
// keys, which keys the blocking switches withdraw, and saving and loading the short-cut file.
#include "widgets/BwShortCutRegistry.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtLog.h"
#include "widgets/BwShortCutBlocking.h"
#include "widgets/BwShortCutTexts.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

namespace {

// The expected texts below spell modifiers as decimal sums of these bits, with Shift 1, Ctrl 4 and
// Alt 8: "S/4" is Ctrl+S and "KP_Add/13" is Shift+Ctrl+Alt (1 + 4 + 8) with keypad plus.
constexpr int kShift = kBwShiftModifier;
constexpr int kCtrl = kBwControlModifier;
constexpr int kAlt = kBwAltModifier;

// The process-wide registry, switches and file id start empty in every test.
class BwShortCutRegistryTest : public testing::Test {
protected:
    // Resetting on both sides keeps a test independent of what ran before it and leaves no
    // functions, switches or messages behind for other suites in the same process.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Also called in the middle of a test to stand for a fresh program start before a file is
    // loaded. It does not touch the debug switch or the log path, so a test that changes those has
    // to restore them itself.
    static void reset() {
        BwShortCuts() = BwShortCutRegistry();
        BwShortCutBlocking() = BwShortCutBlockSwitches();
        BwSetShortCutFileId(BtStr());
        BtGlobalExceptionHandler.clear();
    }

    // The reference points at the registry's own record, so callers read it at once instead of
    // keeping it across registry changes. An unknown name fails the test but returns a default
    // record, so the remaining checks still run without a null pointer.
    static const BwWidgetShortCut& function(const char* name) {
        const BwWidgetShortCut* found = BwShortCuts().lookup(name);
        EXPECT_NE(found, nullptr) << name;
        // Static because the reference handed out has to outlive this call.
        static const BwWidgetShortCut none;
        return found != nullptr ? *found : none;
    }

    // "name: key modifiers" of every function in order, "-" for no key.
    static std::string keys() {
        std::ostringstream out;
        for (int i = 0; i < BwShortCuts().shortCuts.size; ++i) {
            const BwWidgetShortCut& s = BwShortCuts().shortCuts[i];
            out << s.function.cStr() << ":";
            if (s.noKey) {
                out << "-";
            } else {
                // XKeysymToString keeps the letter case of the keysym, so XK_S and XK_s print
                // differently. It returns null for a keysym without a name, so keys() needs
                // functions with named keysyms.
                out << XKeysymToString(s.keysym) << "/" << s.modifiers;
            }
            // The "?" marks a function that is known by name but not defined, such as a
            // placeholder: "Old:-? ". The blank after each entry is why the expected texts end in
            // one.
            out << (s.defined ? "" : "?") << " ";
        }
        return out.str();
    }

    // Puts each text in front of those already collected, so the message at the top of the handler
    // comes out last. A failed load therefore reads from its innermost cause to the outermost
    // failure, with "|" after each message.
    static std::string globalMessages() {
        std::string text;
        for (const BtExceptionHandler::Message* m = BtGlobalExceptionHandler.top(); m != nullptr; m = m->next()) {
            text = std::string(m->text().cStr()) + "|" + text;
        }
        return text;
    }
};

// Listeners are plain functions without an argument, so their counts have to live outside the
// test. The fixture does not clear them; a test that uses them sets them to zero first.
int listenerCalls[3] = {0, 0, 0};
void listenA() { ++listenerCalls[0]; }
void listenB() { ++listenerCalls[1]; }
void listenC() { ++listenerCalls[2]; }

// Duplicates are refused whichever of the three calls made the first entry, and removal depends on
// whether the entry is a defined function or a placeholder.
TEST_F(BwShortCutRegistryTest, FunctionsAreRegisteredOnceInOrderAndRemovedByKind) {
    BwDefineShortCut("Save", XK_S, kCtrl);
    BwAddShortCutFunction("Exit");
    BwAddShortCutPlaceholder("Old");
    // Capture starts after the three first registrations, so the compared text holds what the
    // three duplicates report.
    testing::internal::CaptureStderr();
    BwAddShortCutFunction("Save");
    BwAddShortCutPlaceholder("Exit");
    // The refused definition leaves the entry alone: Old stays an undefined placeholder and does
    // not pick up XK_O.
    BwDefineShortCut("Old", XK_O, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Short cut function already exists: Save\nShort cut function already exists: Exit\n"
              "Short cut function already exists: Old\n");
    EXPECT_EQ(keys(), "Save:S/4 Exit:- Old:-? ");
    // BwDefineShortCut stores its key twice, as the current key and as the default that a later
    // reset goes back to.
    EXPECT_TRUE(function("Save").defaultNoKey == false && function("Save").defaultKeysym == XK_S &&
                function("Save").defaultModifiers == kCtrl);
    // A function added without a key has "no key" as its default, so a reset would clear its key
    // instead of setting one.
    EXPECT_TRUE(function("Exit").defaultNoKey);

    // Each removal takes only its own kind.
    BwRemoveShortCutFunction("Old");
    // Exit is a defined function, so the placeholder removal skips it, just as the function
    // removal skips the placeholder Old.
    BwRemoveShortCutPlaceholder("Exit");
    EXPECT_EQ(keys(), "Save:S/4 Exit:- Old:-? ");
    BwRemoveShortCutPlaceholder("Old");
    BwRemoveShortCutFunction("Save");
    EXPECT_EQ(keys(), "Exit:- ");
    EXPECT_FALSE(BwHasShortCut("Save"));
    EXPECT_TRUE(BwHasShortCut("Exit"));

    BwAddShortCutPlaceholder("Unused");
    BwAddShortCutPlaceholder("Attached");
    // A null entry is enough to make the list non-empty without a display. widgets and
    // bindAccelerator run in parallel, one flag for each widget, so both get an entry.
    BwShortCuts().lookup("Attached")->widgets.append(nullptr);
    BwShortCuts().lookup("Attached")->bindAccelerator.append(false);
    // Takes away placeholders that have no widget. Unused goes and Attached stays; Exit has no
    // widget either but stays because it is defined.
    BwRemoveUnusedShortCuts();
    EXPECT_EQ(keys(), "Exit:- Attached:-? ");
}

TEST_F(BwShortCutRegistryTest, KeyChangesCallTheFunctionsListenersInOrder) {
    listenerCalls[0] = listenerCalls[1] = listenerCalls[2] = 0;
    BwAddShortCutFunction("Save");
    BwAddShortCutFunction("Exit");
    BwAddShortCutListener("Save", listenA);
    BwAddShortCutListener("Save", listenB);
    BwAddShortCutListener("Exit", listenC);

    // One change calls both listeners of Save once and leaves the listener of Exit alone.
    BwSetShortCutKey("Save", XK_F2, kShift);
    EXPECT_EQ(keys(), "Save:F2/1 Exit:- ");
    EXPECT_EQ(listenerCalls[0], 1);
    EXPECT_EQ(listenerCalls[1], 1);
    EXPECT_EQ(listenerCalls[2], 0);
    // Clearing counts as a key change too, so the listeners run again. It also sets the modifiers
    // to 0, so no stale Shift is left beside the missing key.
    BwClearShortCutKey("Save");
    EXPECT_EQ(keys(), "Save:- Exit:- ");
    EXPECT_EQ(function("Save").modifiers, 0);
    EXPECT_EQ(listenerCalls[0], 2);

    // Removal matches the function exactly; the last one frees the list.
    BwRemoveShortCutListener("Save", listenC);
    // The line before names listenC, which belongs to Exit, and so removes nothing from Save.
    // After this one listenA stays at 2 calls, while listenB goes from 2 to 3 with the next key
    // change.
    BwRemoveShortCutListener("Save", listenA);
    BwSetShortCutKey("Save", XK_F3, 0);
    EXPECT_EQ(listenerCalls[0], 2);
    EXPECT_EQ(listenerCalls[1], 3);
    BwRemoveShortCutListener("Save", listenB);
    // The entry for the name itself has to be gone, not just be empty.
    EXPECT_EQ(BwShortCuts().listeners.count("Save"), 0u);
    // Unknown names change nothing and call nobody.
    BwSetShortCutKey("Nothing", XK_F4, 0);
    BwClearShortCutKey("Nothing");
    EXPECT_EQ(keys(), "Save:F3/0 Exit:- ");
}

// The copies carry current and default keys but no widgets, so a caller can edit them without
// holding on to anything attached to the registry.
TEST_F(BwShortCutRegistryTest, GetShortCutsCopiesEveryFunctionWithoutWidgets) {
    BwDefineShortCut("Save", XK_S, kCtrl);
    BwAddShortCutPlaceholder("Old");
    // Placeholders are copied as well; the second copy is recognised by its defined flag being
    // off.
    BwSetShortCutKey("Save", XK_F5, 0);
    BwShortCuts().lookup("Save")->widgets.append(nullptr);
    BwShortCuts().lookup("Save")->bindAccelerator.append(true);
    BtDArray<BwWidgetShortCut> copies;
    // Starts with more elements than there are functions, to show that the call shrinks the array
    // to the registry's size, here from 5 to 2.
    copies.resize(5);
    BwGetShortCuts(copies);
    ASSERT_EQ(copies.size, 2);
    EXPECT_EQ(std::string(copies[0].function.cStr()), "Save");
    EXPECT_EQ(copies[0].keysym, XK_F5);
    EXPECT_EQ(copies[0].defaultKeysym, XK_S);
    EXPECT_EQ(copies[0].defaultModifiers, kCtrl);
    EXPECT_EQ(copies[0].modifiers, 0);
    EXPECT_EQ(copies[0].widgets.size, 0);
    EXPECT_FALSE(copies[1].defined);
}

// One key has three spellings: the Xt translation that binds it, the accelerator text beside a
// menu item, and the line in a list of functions. Modifiers come in the order Shift, Ctrl, Alt,
// and a letter is shown in upper case even when the keysym is lower case. "None" makes Xt match
// the key only when no modifier is held.
TEST_F(BwShortCutRegistryTest, KeysGiveTheirTranslationAcceleratorAndListTexts) {
    const struct {
        int modifiers;
        unsigned long keysym;
        const char* translation;
        const char* accelerator;
    } cases[] = {
        {0, XK_Up, "None<Key>Up", "Up"},
        {kShift | kCtrl, XK_s, "Shift Ctrl<Key>S", "Shift+Ctrl+S"},
        {kCtrl, XK_s, "Ctrl<Key>S", "Ctrl+S"},
        {kShift | kCtrl | kAlt, XK_KP_Add, "Shift Ctrl Alt<Key>KP_Add", "Shift+Ctrl+Alt+Keypad +"},
        {0, XK_F5, "None<Key>F5", "F5"},
        {kAlt, XK_quotedbl, "Alt<Key>quotedbl", "Alt+\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translation);
        EXPECT_EQ(std::string(BwKeyTranslation(c.modifiers, c.keysym).cStr()), c.translation);
        BwWidgetShortCut s;
        s.function = "Save";
        s.noKey = false;
        s.keysym = c.keysym;
        s.modifiers = c.modifiers;
        EXPECT_EQ(std::string(BwAcceleratorText(s).cStr()), c.accelerator);
        // The name is padded to 52 columns so that the keys line up: "Save" has 4 characters and
        // gets 48 blanks.
        EXPECT_EQ(std::string(BwShortCutListText(s).cStr()), "Save" + std::string(48, ' ') + c.accelerator);
    }
    // Without a key the name stands alone, with no padding after it.
    BwWidgetShortCut none;
    none.function = "Exit";
    EXPECT_EQ(std::string(BwShortCutListText(none).cStr()), "Exit");
    BwWidgetShortCut longName;
    // A name longer than the column is cut: 52 of the 60 characters remain and the key follows
    // directly, without a blank.
    longName.function = std::string(60, 'x').c_str();
    longName.noKey = false;
    longName.keysym = XK_F1;
    EXPECT_EQ(std::string(BwShortCutListText(longName).cStr()), std::string(52, 'x') + "F1");
}

TEST_F(BwShortCutRegistryTest, ATranslationOfAKeyWithoutDetailNameAborts) {
    // EXPECT_DEATH runs the call in a child process, so the abort does not end the test program.
    // The next test shows BwIsShortCutKeysym refusing XK_F13, so asking it first keeps this key
    // away from the abort.
    EXPECT_DEATH(BwKeyTranslation(0, XK_F13), "Unable to convert keysym to detail.");
}

// XK_F13 and XK_eacute have X names, and XKeysymToString returns them, but that is not enough to
// be allowed. Among the modifier keys Super_L is accepted, while Shift, Caps Lock, Meta and Alt
// are not.
TEST_F(BwShortCutRegistryTest, ShortCutKeysAreTheNamedKeysButLocksModifiersBackslashAndBar) {
    const struct {
        unsigned long keysym;
        bool allowed;
    } cases[] = {
        {XK_F5, true},         {XK_a, true},           {XK_Q, true},       {XK_KP_Add, true},
        {XK_quotedbl, true},   {XK_backslash, false},  {XK_bar, false},    {XK_Scroll_Lock, false},
        {XK_Num_Lock, false},  {XK_Shift_L, false},    {XK_Caps_Lock, false}, {XK_Meta_L, false},
        {XK_Alt_R, false},     {XK_Super_L, true},     {XK_F13, false},    {XK_eacute, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.keysym));
        EXPECT_EQ(BwIsShortCutKeysym(c.keysym), c.allowed);
    }
}

// A switch withdraws the keys that its kind of field would take as input. Modifiers matter by key:
// a digit of the top row is taken without Shift, plus also with Shift since that is how it is
// typed, and keypad digits also with Shift. The timecode switch takes digits even with Ctrl or
// Alt.
TEST_F(BwShortCutRegistryTest, BlockingSwitchesWithdrawTheKeysATextFieldWouldTake) {
    using Switch = bool BwShortCutBlockSwitches::*;
    const struct {
        const char* label;
        // A pointer to member lets a row name the one switch it turns on.
        Switch on;
        unsigned long keysym;
        int modifiers;
        bool blocked;
    } cases[] = {
        {"plain F5", &BwShortCutBlockSwitches::plain, XK_F5, 0, true},
        {"plain Ctrl+F5", &BwShortCutBlockSwitches::plain, XK_F5, kCtrl, false},
        {"shift", &BwShortCutBlockSwitches::shift, XK_F5, kShift | kCtrl, true},
        {"alt", &BwShortCutBlockSwitches::alt, XK_F5, kAlt, true},
        {"control", &BwShortCutBlockSwitches::control, XK_F5, kCtrl, true},
        {"control spares Shift", &BwShortCutBlockSwitches::control, XK_F5, kShift, false},
        {"integer digit", &BwShortCutBlockSwitches::intField, XK_5, 0, true},
        {"integer Shift+digit", &BwShortCutBlockSwitches::intField, XK_5, kShift, false},
        {"integer minus", &BwShortCutBlockSwitches::intField, XK_minus, 0, true},
        {"integer Shift+plus", &BwShortCutBlockSwitches::intField, XK_plus, kShift, true},
        {"integer Ctrl+plus", &BwShortCutBlockSwitches::intField, XK_plus, kCtrl, false},
        {"integer Shift+keypad 7", &BwShortCutBlockSwitches::intField, XK_KP_7, kShift, true},
        {"integer keypad Home", &BwShortCutBlockSwitches::intField, XK_KP_Home, 0, true},
        {"integer keypad Begin", &BwShortCutBlockSwitches::intField, XK_KP_Begin, kShift, true},
        {"integer keypad Insert", &BwShortCutBlockSwitches::intField, XK_KP_Insert, 0, false},
        {"integer editing key", &BwShortCutBlockSwitches::intField, XK_BackSpace, 0, true},
        {"integer Ctrl+Left", &BwShortCutBlockSwitches::intField, XK_Left, kCtrl, false},
        {"integer period", &BwShortCutBlockSwitches::intField, XK_period, 0, false},
        {"integer letter", &BwShortCutBlockSwitches::intField, XK_Q, 0, false},
        {"float period", &BwShortCutBlockSwitches::floatField, XK_period, 0, true},
        {"float Shift+period", &BwShortCutBlockSwitches::floatField, XK_period, kShift, false},
        {"float E", &BwShortCutBlockSwitches::floatField, XK_E, kShift, true},
        {"float e", &BwShortCutBlockSwitches::floatField, XK_e, 0, true},
        {"float Alt+E", &BwShortCutBlockSwitches::floatField, XK_E, kAlt, false},
        {"float keypad decimal", &BwShortCutBlockSwitches::floatField, XK_KP_Decimal, 0, true},
        {"float digit", &BwShortCutBlockSwitches::floatField, XK_0, 0, true},
        {"float Delete", &BwShortCutBlockSwitches::floatField, XK_Delete, 0, true},
        {"timecode colon", &BwShortCutBlockSwitches::timecodeField, XK_colon, kShift, true},
        {"timecode semicolon", &BwShortCutBlockSwitches::timecodeField, XK_semicolon, 0, true},
        {"timecode Ctrl+5", &BwShortCutBlockSwitches::timecodeField, XK_5, kCtrl, true},
        {"timecode keypad 3", &BwShortCutBlockSwitches::timecodeField, XK_KP_3, kAlt, true},
        {"timecode Home", &BwShortCutBlockSwitches::timecodeField, XK_Home, 0, true},
        {"timecode minus", &BwShortCutBlockSwitches::timecodeField, XK_minus, 0, false},
        {"suspend all", &BwShortCutBlockSwitches::suspendAll, XK_F5, kCtrl | kAlt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwWidgetShortCut s;
        s.noKey = false;
        s.keysym = c.keysym;
        s.modifiers = c.modifiers;
        // Fresh switches for each row, and a check that nothing is blocked yet, tie the result to
        // the single switch set next.
        BwShortCutBlocking() = BwShortCutBlockSwitches();
        EXPECT_FALSE(BwShortCutIsBlocked(s));
        // The member access in c.on binds tighter than ".*", so this sets the switch that the row
        // points to.
        BwShortCutBlocking().*c.on = true;
        EXPECT_EQ(BwShortCutIsBlocked(s), c.blocked);
    }
    // A function without key is withdrawn only by suspend-all.
    BwWidgetShortCut none;
    BwShortCutBlocking() = BwShortCutBlockSwitches();
    BwBlockPlainShortCuts(true);
    // Together with the plain switch this turns on all four switches that look at modifiers, and a
    // record without a key still passes them.
    BwBlockModifierShortCuts(true, true, true);
    EXPECT_FALSE(BwShortCutIsBlocked(none));
    BwShortCutBlocking().suspendAll = true;
    EXPECT_TRUE(BwShortCutIsBlocked(none));

    BwShortCutBlocking() = BwShortCutBlockSwitches();
    BwDefineShortCut("Plain", XK_F5, 0);
    BwDefineShortCut("Ctrl", XK_F5, kCtrl);
    BwBlockPlainShortCuts(true);
    // One state for each function, at the function's position in the registry: 0 is Plain and
    // blocked, 1 is Ctrl and free.
    const BtDArray<bool> states = BwShortCutBlockedStates();
    ASSERT_EQ(states.size, 2);
    EXPECT_TRUE(states[0]);
    EXPECT_FALSE(states[1]);
}

TEST_F(BwShortCutRegistryTest, TheLogIsWrittenOnlyWithTheDebugSwitchOn) {
    ScratchDir dir;
    // The log path belongs to the process, so it is kept here and put back before the file is
    // read.
    const BtStr savedLog = BtLogPath();
    BtSetLogPath((dir / "run.log").c_str());
    BwShortCutLog("hidden %d", 1);
    EXPECT_EQ(ReadFileText(dir / "run.log"), "");
    BwSetShortCutDebug(true);
    BwShortCutLog("shown %d", 2);
    BwSetShortCutDebug(false);
    BtSetLogPath(savedLog);
    const std::string log = ReadFileText(dir / "run.log");
    // The search starts at the closing bracket because the text in front of it is not fixed by
    // this test.
    EXPECT_NE(log.find(") short cuts: shown 2\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("hidden"), std::string::npos);
}

// Adds a scratch directory to the resets of the base fixture. GoogleTest builds a new fixture
// object for each test, so files of one test are not seen by the next.
class BwShortCutFileSaveTest : public BwShortCutRegistryTest {
protected:
    // A set that is awkward to write to a file: a function without a key, a name with quotation
    // marks, a key with three modifiers and a backslash key.
    static void define() {
        BwAddShortCutFunction("Exit");
        BwDefineShortCut("Save", XK_S, kCtrl);
        BwDefineShortCut("Zoom \"In\"", XK_KP_Add, kShift | kCtrl | kAlt);
        // BwIsShortCutKeysym refuses XK_backslash, but defining, saving and loading do not apply
        // that check, so the binding survives the round trip.
        BwDefineShortCut("Quote", XK_backslash, kAlt);
    }

    ScratchDir dir;
};

TEST_F(BwShortCutFileSaveTest, SavedFilesLoadBackAndSaveAgainByteForByte) {
    define();
    // Neither "keys" nor "deeper" exists yet; saving has to create both.
    const std::string path = dir / "keys/deeper/shortcuts.dat";
    ASSERT_TRUE(BwSaveShortCuts(path.c_str())) << globalMessages();
    const std::string text = ReadFileText(path);
    // The 25 characters are the two header lines: 18 and a line break, then 5 and a line break.
    EXPECT_EQ(text.substr(0, 25), "Zel Short Cut File\nv1.00\n");
    EXPECT_TRUE(BwIsShortCutFile(path.c_str()));

    reset();
    define();
    // Both changes differ from the saved file, so the load has to undo them: Save gets Ctrl+S
    // back, and Exit loses Ctrl+Q because the file gives it no key.
    BwClearShortCutKey("Save");
    BwSetShortCutKey("Exit", XK_Q, kCtrl);
    ASSERT_TRUE(BwLoadShortCuts(path.c_str())) << globalMessages();
    EXPECT_EQ(keys(), "Exit:- Save:S/4 Zoom \"In\":KP_Add/13 Quote:backslash/8 ");
    const std::string again = dir / "again.dat";
    ASSERT_TRUE(BwSaveShortCuts(again.c_str()));
    // Equal bytes also show that the quoted name and the order of the functions pass through
    // loading unchanged.
    EXPECT_EQ(ReadFileText(again), text);
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST_F(BwShortCutFileSaveTest, LoadingMovesKeysFromOtherFunctionsAndKnowsAliasesAndNewNames) {
    BwDefineShortCut("Save As", XK_S, kCtrl);
    BwDefineShortCut("Save", XK_F2, 0);
    BwDefineShortCut("Lower s", XK_s, kCtrl);
    BwDefineShortCut("Shift S", XK_S, kCtrl | kShift);
    BwDefineShortCut("Print", XK_P, kCtrl);
    BwAddShortCutFunction("Open");
    // The file gives Quit the key it already has. Taking that key away from other functions must
    // not clear it here.
    BwDefineShortCut("Quit", XK_Q, kCtrl);
    BwAddShortCutAlias("Load", "Open");
    // An old name may have several newer names. Exit is not registered in this test, so the file's
    // Load ends up at Open.
    BwAddShortCutAlias("Load", "Exit");
    const std::string path = dir.writeFile("moves.dat",
                                           "Zel Short Cut File\nv1.00\n"
                                           "SHORT_CUT {\n  FUNCTION: \"Save\"\n  KEY: \"S\"\n  MODIFIER: \"Control\"\n}\n"
                                           "SHORT_CUT {\n  FUNCTION: \"Print\"\n}\n"
                                           "SHORT_CUT {\n  FUNCTION: \"Load\"\n  KEY: \"O\"\n  MODIFIER: \"Control\"\n}\n"
                                           "SHORT_CUT {\n  FUNCTION: \"Quit\"\n  KEY: \"Q\"\n  MODIFIER: \"Control\"\n}\n"
                                           "SHORT_CUT {\n  FUNCTION: \"Unknown\"\n  KEY: \"F9\"\n}\n");
    ASSERT_TRUE(BwLoadShortCuts(path.c_str())) << globalMessages();
    // Save takes Ctrl+S from Save As and from the lower-case binding, not from Shift+Ctrl+S; the
    // file's Print has no key; Load is Open's older name; Unknown becomes a placeholder.
    EXPECT_EQ(keys(), "Save As:- Save:S/4 Lower s:- Shift S:S/5 Print:- Open:O/4 Quit:Q/4 Unknown:F9/0? ");
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

// The first section of the file is valid and the second is not. Exit would already have F1 if
// sections took effect one by one, so the file has to be read completely before the registry
// changes.
TEST_F(BwShortCutFileSaveTest, AFailedLoadLeavesTheRegistryAsItWas) {
    define();
    const std::string before = keys();
    const std::string path = dir.writeFile("bad.dat",
                                           "Zel Short Cut File\nv1.00\n"
                                           "SHORT_CUT {\n  FUNCTION: \"Exit\"\n  KEY: \"F1\"\n}\n"
                                           "SHORT_CUT {\n  FUNCTION: \"Save\"\n  MODIFIER: \"Hyper\"\n}\n");
    EXPECT_FALSE(BwLoadShortCuts(path.c_str()));
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(globalMessages(), "Unknown modifier \"Hyper\".|Unable to read MODIFIER.|Unable to read SHORT_CUT section.|"
                                "Unable to read \"" + path + "\".|");

    // Messages pile up across calls, so the handler is cleared before the next expected text.
    BtGlobalExceptionHandler.clear();
    const std::string missing = dir / "missing.dat";
    EXPECT_FALSE(BwLoadShortCuts(missing.c_str()));
    // The check adds a message of its own, so the expected text has two from the load and one from
    // the check.
    EXPECT_FALSE(BwIsShortCutFile(missing.c_str()));
    EXPECT_EQ(globalMessages(), "Unable to open \"" + missing + "\".|Unable to read \"" + missing + "\".|Unable to open \"" +
                                    missing + "\".|");
    BtGlobalExceptionHandler.clear();
    // The right title is not enough; the version on the second line has to be supported too.
    const std::string other = dir.writeFile("other.dat", "Zel Short Cut File\nv3.00\n");
    EXPECT_FALSE(BwIsShortCutFile(other.c_str()));
    EXPECT_EQ(globalMessages(), "Unsupported datafile version 3.00.  Application uses version 1.00.|"
                                "Unable to validate datafile header.|Not a valid Zel Short Cut File.|");
    EXPECT_EQ(keys(), before);
}

TEST_F(BwShortCutFileSaveTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    define();
    const std::string path = dir.writeFile("keys.dat", "the old contents\n");
    const std::string directory = dir / "adir";
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    // keys.dat is a regular file, so it cannot serve as the directory that inner.dat would need.
    const std::string underFile = dir / "keys.dat/inner.dat";
    const struct {
        const char* label;
        std::string path;
        std::string messages;
    } cases[] = {
        {"a directory", directory,
         "File is a directory.|File \"" + directory + "\" is unwritable.|Unable to save \"" + directory + "\".|"},
        {"under a file", underFile,
         "Unable to create parent directory for file \"" + underFile + "\".|Unable to save \"" + underFile + "\".|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtGlobalExceptionHandler.clear();
        EXPECT_FALSE(BwSaveShortCuts(c.path.c_str()));
        EXPECT_EQ(globalMessages(), c.messages);
    }
    // The second case used this file as a parent directory, and the failed attempt must not have
    // replaced it.
    EXPECT_EQ(ReadFileText(path), "the old contents\n");

    // Writing that fails halfway (the file-size limit is hit) leaves the old file whole too.
    const ChildOutcome outcome = ForkChild([&]() -> std::string {
        // By default SIGXFSZ ends the process. When it is ignored, a write past the limit returns
        // an error instead, which is the path tested here.
        std::signal(SIGXFSZ, SIG_IGN);
        // Eight bytes are fewer than the first header line, which has 19 with its line break, so
        // the write cannot finish. The limit is set in the child because a hard limit cannot be
        // raised again without privileges and would hamper later tests.
        const rlimit limit = {8, 8};
        setrlimit(RLIMIT_FSIZE, &limit);
        BtGlobalExceptionHandler.clear();
        const bool saved = BwSaveShortCuts(path.c_str());
        // The messages are raised in the child's own memory, so they have to travel back to the
        // parent as text.
        return std::string(saved ? "saved " : "failed ") + globalMessages();
    });
    ASSERT_TRUE(outcome.exited) << outcome.errors;
    EXPECT_EQ(outcome.output, "failed Unable to save \"" + path + "\".|");
    // Read in the parent after the child has ended, so it shows what is really left on disk.
    EXPECT_EQ(ReadFileText(path), "the old contents\n");
}

}  // namespace

// Tests of the version box and the "Changes" dialog on real widgets.
#include <string>

#include <gtest/gtest.h>

#include "app/VersionDialogs.h"
#include "tests/support/DialogTest.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

class ChangesDialogTest : public DialogTest {};

TEST_F(ChangesDialogTest, TheVersionBoxShowsTheVersionTextWithOneOkButton) {
    std::string text;
    std::string title;
    std::string okLabel;
    bool cancelShown = true;
    ModalAnswerer answerer([this] { return FindMessageBox(parent, "infoMessageBox"); },
                           [&](Widget box) {
                               text = MessageBoxText(box);
                               title = ShellTitle(box);
                               Widget ok = XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON);
                               okLabel = LabelText(ok);
                               cancelShown = XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
                               Click(ok);
                           });
    showVersionDialog(parent);
    EXPECT_TRUE(answerer.answered());
    // The notice is written within the box's 50 columns, so the box shows its lines as they
    // stand; the wrapping drops the empty line.
    std::string expected;
    for (const char* c = rigvistaVersionText(); *c != '\0'; ++c) {
        if (!(*c == '\n' && c[1] == '\n'))
            expected += *c;
    }
    EXPECT_EQ(text, expected);
    EXPECT_EQ(title, "Information");
    EXPECT_EQ(okLabel, "OK");
    EXPECT_FALSE(cancelShown);
}

TEST_F(ChangesDialogTest, TheChangesDialogIsBuiltOnceAndKeepsWhereTheOperatorLeftIt) {
    showChangesDialog(parent);
    Widget form = FindDialog(parent, "changesDialog");
    ASSERT_NE(form, nullptr);
    Widget text = XtNameToWidget(form, "*text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ShellTitle(form), "Changes");
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(text); }));
    char* value = XmTextGetString(text);
    EXPECT_EQ(std::string(value), rigvistaReleaseNotes());
    XtFree(value);
    EXPECT_FALSE(XmTextGetEditable(text));
    EXPECT_EQ(XmTextGetInsertionPosition(text), 0);
    short columns = 0, rows = 0;
    Boolean cursorShown = True;
    XtVaGetValues(text, XmNcolumns, &columns, XmNrows, &rows, XmNcursorPositionVisible, &cursorShown, nullptr);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(rows, 12);
    EXPECT_FALSE(cursorShown);
    Widget close = XtNameToWidget(form, "*CloseBtn");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(LabelText(close), "Close");
    EXPECT_EQ(XtNameToWidget(form, "*OKBtn"), nullptr);

    // The operator scrolls down and closes it.
    const std::string notes = rigvistaReleaseNotes();
    const XmTextPosition lower = static_cast<XmTextPosition>(notes.find("Release ", notes.size() / 2));
    XmTextSetTopCharacter(text, lower);
    const XmTextPosition top = XmTextGetTopCharacter(text);
    EXPECT_GT(top, 0);
    DialogTest::clickSettled(close);
    ASSERT_TRUE(PumpUntil([&] { return !IsWidgetViewable(text); }));

    // Opened again: the same dialog, the text not added twice, scrolled where it was.
    showChangesDialog(parent);
    EXPECT_EQ(FindDialog(parent, "changesDialog"), form);
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(text); }));
    value = XmTextGetString(text);
    EXPECT_EQ(std::string(value), notes);
    XtFree(value);
    EXPECT_EQ(XmTextGetTopCharacter(text), top);

    // The window manager's close hides it too.
    SendDeleteWindow(ShellOf(form));
    EXPECT_TRUE(PumpUntil([&] { return !IsWidgetViewable(text); }));
}

}  // namespace

// Tests of the main window's bottom panel: every button's and toggle's label and action, its
// margins, and the glob count's fixed width.
#include <string>

#include <gtest/gtest.h>

#include "app/MainWindowMaskButtons.h"
#include "tests/app/MainWindowViewSupport.h"
#include "tests/support/MessageBoxes.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

// Goes through a table of controls, finding each by its path, comparing its label, activating it
// and comparing the call it made with the one expected. An unknown path ends the test, since
// nothing could be activated.
TEST_F(MainWindowViewTest, EveryButtonAndToggleOfTheWindowHasItsLabelAndAction) {
    struct Case {
        const char* path;
        const char* label;
        // The call is compared as a whole, argument included. That tells controls sharing a call
        // apart: "Auto Mask All" must give "autoMaskAll 0" and "Prune All Masks" "autoMaskAll 1".
        const char* call;
    };
    const Case cases[] = {
        {"*hostForm.hostBtn", "Host:", "hostButtonPressed"},
        {"*displayGlobsForm.displayGlobsToggle", "Display Globs", "displayGlobsToggled"},
        {"*displayImagesForm.displayImagesToggle", "Display Images", "displayImagesToggled"},
        {"*scanModeForm.scanModeToggle", "Scan Mode", "setScanMode 1"},
        {"*autoMaskForm.autoMaskButton", "Auto Mask All", "autoMaskAll 0"},
        {"*autoMaskForm.autoMaskCameraButton", "Auto Mask Camera", "autoMaskCamera 0"},
        {"*pruneMasksForm.pruneAllMasksButton", "Prune All Masks", "autoMaskAll 1"},
        {"*pruneMasksForm.pruneCameraMasksButton", "Prune Camera Masks", "autoMaskCamera 1"},
        {"*clearMasksForm.clearMasksButton", "Clear All Masks", "clearAllMasks"},
        {"*clearMasksForm.clearCameraMasksButton", "Clear Camera Masks", "clearCameraMasks"},
        {"*rightForm.settingsButton", "Settings...", "showCameraSettings"},
        {"*preset1Form.preset1SetBtn", "Set", "setPreset1"},
        {"*preset1Form.preset1RestoreBtn", "Restore", "restorePreset1"},
        {"*preset2Form.preset2SetBtn", "Set", "setPreset2"},
        {"*preset2Form.preset2RestoreBtn", "Restore", "restorePreset2"},
        {"*cameraLabelForm.prevCamBtn", nullptr, "previousCamera"},
        {"*cameraLabelForm.nextCamBtn", nullptr, "nextCamera"},
        {"*threshForm.incArrowBtn", nullptr, "thresholdUp"},
        {"*threshForm.decArrowBtn", nullptr, "thresholdDown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Widget control = widget(c.path);
        ASSERT_NE(control, nullptr);
        // The arrow and camera step buttons have a null label in the table, so only their action
        // is checked.
        if (c.label != nullptr) {
            EXPECT_EQ(LabelText(control), c.label);
        }
        // Without this the calls of earlier controls would be compared along with this one's.
        log.clear();
        activate(control);
        EXPECT_EQ(calls(), c.call);
    }
}

TEST_F(MainWindowViewTest, TheBottomBandKeepsItsMarginsOnBothSidesAndBelow) {
    // Positions and widths are compared below, so the window has to be laid out first.
    show();
    struct Case {
        const char* label;
        String attachmentResource;
        String offsetResource;
    };
    const Case cases[] = {
        {"left", XmNleftAttachment, XmNleftOffset},
        {"right", XmNrightAttachment, XmNrightOffset},
        {"bottom", XmNbottomAttachment, XmNbottomOffset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The starting values differ from those expected, so a query that fills in nothing fails.
        // The types must match the resources: an attachment is an unsigned char, an offset an int.
        unsigned char attachment = XmATTACH_NONE;
        int offset = -1;
        XtVaGetValues(XtNameToWidget(view.mainForm(), "*bottomForm"), c.attachmentResource, &attachment, c.offsetResource, &offset, nullptr);
        EXPECT_EQ(attachment, XmATTACH_FORM);
        EXPECT_EQ(offset, 15);
    }
    // The band lines up with the GL area above it.
    Position bandX = 0;
    Position glX = 0;
    Dimension bandWidth = 0;
    Dimension glWidth = 0;
    XtVaGetValues(XtNameToWidget(view.mainForm(), "*bottomForm"), XmNx, &bandX, XmNwidth, &bandWidth, nullptr);
    XtVaGetValues(widget("glWidgetForm"), XmNx, &glX, XmNwidth, &glWidth, nullptr);
    EXPECT_EQ(bandX, glX);
    EXPECT_EQ(bandWidth, glWidth);
}

TEST_F(MainWindowViewTest, TheGlobCountKeepsTheWidthOfFourWideLettersWhateverItShows) {
    show();
    // The width before any text is set is the reference, so the test holds for any font.
    Dimension before = 0;
    XtVaGetValues(XtNameToWidget(view.mainForm(), "*numGlobsValueLabel"), XmNwidth, &before, nullptr);
    // One digit, nine digits and a blank: a label that sized itself to its text would shrink or
    // grow with these.
    for (const char* text : {"0", "123456789", " "}) {
        SCOPED_TRACE(text);
        view.setGlobCountText(text);
        // Lets a resize that the new text may have caused take effect before the width is read.
        PumpPending();
        Dimension width = 0;
        XtVaGetValues(XtNameToWidget(view.mainForm(), "*numGlobsValueLabel"), XmNwidth, &width, nullptr);
        EXPECT_EQ(width, before);
    }
}

}  // namespace
}  // namespace mainviewtest

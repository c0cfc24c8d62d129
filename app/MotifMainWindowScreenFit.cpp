// MotifMainWindowScreenFit: the main window fitted to its screen, and the smallest size at which
// its controls show whole.
#include "app/MotifMainWindowScreenFit.h"

#include <algorithm>
#include <vector>

#include "app/MainWindowPanelBands.h"
#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

constexpr int kWindowMargin = MotifMainWindowLayout::kWindowMargin;
constexpr int kGLGap = MotifMainWindowLayout::kGLGap;
constexpr int kGLInset = MotifMainWindowLayout::kGLInset;
constexpr int kMinimumGLWidth = MotifMainWindowLayout::kMinimumGLWidth;
constexpr int kMinimumGLHeight = MotifMainWindowLayout::kMinimumGLHeight;
/// The gap between two bands of the bottom panel's columns.
constexpr int kPanelBandGap = 10;

/// The size a widget asks for, whatever it was given.
XtWidgetGeometry wantedSize(Widget widget) {
    XtWidgetGeometry wanted{};
    XtQueryGeometry(widget, nullptr, &wanted);
    return wanted;
}

/// Attached to the form's top left corner only, a widget depends on no other.
void detach(Widget widget) {
    XtVaSetValues(widget, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 0, XmNtopAttachment, XmATTACH_FORM,
                  XmNtopOffset, 0, XmNrightAttachment, XmATTACH_NONE, XmNbottomAttachment, XmATTACH_NONE, nullptr);
}

}  // namespace

MotifMainWindowScreenFit::MotifMainWindowScreenFit(Widget mainForm, Widget bottomPanel, Widget presetsFrame, Widget gl,
                                                   int firstGLWidth, int firstGLHeight)
    : mainForm(mainForm),
      bottomPanel(bottomPanel),
      presetsFrame(presetsFrame),
      gl(gl),
      firstGLWidth(firstGLWidth),
      firstGLHeight(firstGLHeight) {}

void MotifMainWindowScreenFit::placeBottomColumns(int available) const {
    enum { kLeft, kMiddle, kRight, kColumns };
    const Widget columns[kColumns] = {XtNameToWidget(bottomPanel, "leftForm"),
                                      XtNameToWidget(bottomPanel, "middleForm"),
                                      XtNameToWidget(bottomPanel, "rightForm")};
    // The middle column spreads the presets over whatever width it is given: they tell what it needs.
    const std::vector<int> widths = {wantedSize(columns[kLeft]).width, wantedSize(presetsFrame).width,
                                     wantedSize(columns[kRight]).width};
    const MainWindowPanelBands bands(widths, available);

    std::vector<Widget> tallest(bands.bandCount(), nullptr);
    for (int column = 0; column < kColumns; ++column) {
        Widget& band = tallest[bands.band(column)];
        if (band == nullptr || wantedSize(columns[column]).height > wantedSize(band).height) {
            band = columns[column];
        }
    }
    // Cleared first, so that no step on the way to the new places ties two columns in a circle.
    for (Widget column : columns) {
        detach(column);
    }
    for (int column = 0; column < kColumns; ++column) {
        const int band = bands.band(column);
        // Every side is set, a side left free included, so that nothing of the places before stays.
        BwArgList args("leftAttachment", static_cast<XtArgVal>(XmATTACH_NONE), "rightAttachment",
                       static_cast<XtArgVal>(XmATTACH_NONE), "topAttachment", static_cast<XtArgVal>(XmATTACH_NONE),
                       "bottomAttachment", static_cast<XtArgVal>(XmATTACH_NONE), "leftOffset", static_cast<XtArgVal>(0),
                       "rightOffset", static_cast<XtArgVal>(0), "topOffset", static_cast<XtArgVal>(0),
                       "bottomOffset", static_cast<XtArgVal>(0), nullptr);
        if (band == 0) {
            args.attachForm("T");
        } else {
            args.attachWidgetOffset("T", tallest[band - 1], kPanelBandGap);
        }
        // The tallest column of a band gives the band its height; the others stretch to it.
        if (columns[column] != tallest[band]) {
            args.attachOppositeWidget("B", tallest[band]);
        } else if (band + 1 == bands.bandCount()) {
            args.attachForm("B");
        }
        // Side by side, the left column keeps to the left edge, the right one to the right edge and
        // the middle one spreads between them; a column alone in its band keeps to the left edge.
        const bool alone = bands.startsBand(column) && bands.endsBand(column);
        if (alone || column == kLeft) {
            args.attachForm("L");
        } else if (column == kRight) {
            args.attachForm("R");
        } else {
            if (bands.startsBand(column)) {
                args.attachForm("L");
            } else {
                args.attachWidget("L", columns[column - 1]);
            }
            if (bands.endsBand(column)) {
                args.attachForm("R");
            } else {
                args.attachWidget("R", columns[column + 1]);
            }
        }
        args.setValues(columns[column]);
    }
}

void MotifMainWindowScreenFit::fit() const {
    // The forms work their sizes out only once realised; asked before, they keep wrong ones.
    if (!XtIsRealized(mainForm) || gl == nullptr) {
        return;
    }
    Widget shell = XtParent(mainForm);
    Screen* screen = XtScreen(shell);
    const int screenWidth = WidthOfScreen(screen);
    const int screenHeight = HeightOfScreen(screen);
    Widget menuBar = XtNameToWidget(mainForm, "menuBar");

    // The toggles keep their rows of 20: the columns of the panel wrap into bands instead.
    placeBottomColumns(screenWidth - 2 * kWindowMargin);
    const XtWidgetGeometry bottom = wantedSize(bottomPanel);

    // The main form stacks the menu bar, the GL area's form and the bottom panel.
    const XtWidgetGeometry menu = wantedSize(menuBar);
    auto windowWidth = [&](int glWidth) {
        return std::max({int(menu.width), bottom.width + 2 * kWindowMargin, glWidth + 2 * (kGLInset + kWindowMargin)});
    };
    auto windowHeight = [&](int glHeight) {
        return menu.height + kWindowMargin + glHeight + 2 * kGLInset + kGLGap + bottom.height + kWindowMargin;
    };
    // The camera view stays of use on any screen: at least a quarter of its height.
    const int minimumGLHeight = std::max(kMinimumGLHeight, screenHeight / 4);
    int glWidth = firstGLWidth;
    int glHeight = firstGLHeight;
    if (windowWidth(glWidth) > screenWidth) {
        glWidth = std::max(kMinimumGLWidth, screenWidth - 2 * (kGLInset + kWindowMargin));
    }
    if (windowHeight(glHeight) > screenHeight) {
        glHeight = std::max(minimumGLHeight, glHeight - (windowHeight(glHeight) - screenHeight));
    }
    const XtWidgetGeometry glAsked = wantedSize(XtParent(gl));
    if (glAsked.width != glWidth + 2 * kGLInset || glAsked.height != glHeight + 2 * kGLInset) {
        XtVaSetValues(gl, XmNwidth, glWidth, XmNheight, glHeight, nullptr);
    }
    // The forms ask for no more room when their columns move; the shell is given the whole size,
    // unless it takes no resizing: a size the operator gave (-geometry) stays.
    XtVaSetValues(shell, XmNminWidth, windowWidth(kMinimumGLWidth), XmNminHeight, windowHeight(minimumGLHeight),
                  nullptr);
    Boolean resizable = True;
    XtVaGetValues(shell, XmNallowShellResize, &resizable, nullptr);
    if (resizable) {
        XtVaSetValues(shell, XmNwidth, windowWidth(glWidth), XmNheight, windowHeight(glHeight), nullptr);
    }
}

// MotifMainWindowView: the main window fitted to its screen, and the smallest size at which its controls show whole.
#include "app/MotifMainWindowView.h"

#include <algorithm>

#include "graphics/BgwGLWidget.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

/// The size a widget asks for, whatever it was given.
XtWidgetGeometry wantedSize(Widget widget) {
    XtWidgetGeometry wanted{};
    XtQueryGeometry(widget, nullptr, &wanted);
    return wanted;
}

}  // namespace

void MotifMainWindowView::realizeFitted() {
    Widget shell = XtParent(mainFormWidget);
    XtSetMappedWhenManaged(shell, False);
    XtRealizeWidget(shell);
    fitToScreen();
    XtSetMappedWhenManaged(shell, True);
    XtMapWidget(shell);
}

void MotifMainWindowView::fitToScreen() {
    // The forms work their sizes out only once realised; asked before, they keep wrong ones.
    if (mainFormWidget == nullptr || !XtIsRealized(mainFormWidget) || glWidgetPart->normal.widget == nullptr) {
        return;
    }
    Widget shell = XtParent(mainFormWidget);
    Screen* screen = XtScreen(shell);
    const int screenWidth = WidthOfScreen(screen);
    const int screenHeight = HeightOfScreen(screen);
    Widget menuBar = XtNameToWidget(mainFormWidget, "menuBar");

    int rows = MotifCameraToggles::rowsFor(cameraToggleRow.count());
    if (cameraToggleRow.container != nullptr && cameraToggleRow.rows() != rows) {
        cameraToggleRow.setRows(rows);
    }
    XtWidgetGeometry bottom = wantedSize(bottomFormWidget);
    while (bottom.width + 2 * kWindowMargin > screenWidth && rows < cameraToggleRow.count()) {
        cameraToggleRow.setRows(++rows);
        bottom = wantedSize(bottomFormWidget);
    }

    // The main form stacks the menu bar, the GL area's form and the bottom panel.
    const XtWidgetGeometry menu = wantedSize(menuBar);
    auto windowWidth = [&](int glWidth) {
        return std::max({int(menu.width), bottom.width + 2 * kWindowMargin, glWidth + 2 * (kGLInset + kWindowMargin)});
    };
    auto windowHeight = [&](int glHeight) {
        return menu.height + kWindowMargin + glHeight + 2 * kGLInset + kGLGap + bottom.height + kWindowMargin;
    };
    int glWidth = firstGLWidth;
    int glHeight = firstGLHeight;
    if (windowWidth(glWidth) > screenWidth) {
        glWidth = std::max(kMinimumGLWidth, screenWidth - 2 * (kGLInset + kWindowMargin));
    }
    if (windowHeight(glHeight) > screenHeight) {
        glHeight = std::max(kMinimumGLHeight, glHeight - (windowHeight(glHeight) - screenHeight));
    }
    Widget gl = glWidgetPart->normal.widget;
    const XtWidgetGeometry glAsked = wantedSize(XtParent(gl));
    if (glAsked.width != glWidth + 2 * kGLInset || glAsked.height != glHeight + 2 * kGLInset) {
        XtVaSetValues(gl, XmNwidth, glWidth, XmNheight, glHeight, nullptr);
    }
    XtVaSetValues(shell, XmNminWidth, windowWidth(kMinimumGLWidth), XmNminHeight, windowHeight(kMinimumGLHeight),
                  nullptr);
}

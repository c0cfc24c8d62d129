// BwToggles: pressing toggle buttons as the mouse would, their state and their border colour.
#include "widgets/BwToggles.h"

#include "widgets/BwColors.h"

// Works Motif toggle buttons from code: presses one by running its own actions on a made-up event,
// reads and sets its state, paints its border to match that state, and measures a widget's font.
// The functions share no data; each works on the widget it is given. Only the state reader and the
// quiet setter accept null. A press needs a realized toggle, because the event carries its window.
void BwPressButton(Widget toggle) {
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(toggle, XmNwidth, &width, XmNheight, &height, nullptr);
    XEvent event = {};
    XButtonEvent& release = event.xbutton;
    release.type = ButtonRelease;
    release.display = XtDisplay(toggle);
    release.window = XtWindow(toggle);
    release.root = RootWindowOfScreen(XtScreen(toggle));
    release.time = XtLastTimestampProcessed(XtDisplay(toggle));
    release.button = Button1;
    release.same_screen = True;
    // Select only takes a release that happens over the button, judged by its root coordinates.
    release.x = width / 2;
    release.y = height / 2;
    Position rootX = 0;
    Position rootY = 0;
    // Adds the toggle's place on the screen to the centre: a 41 by 21 toggle passes (20, 10) and
    // gets back that point in root coordinates.
    XtTranslateCoords(toggle, static_cast<Position>(release.x), static_cast<Position>(release.y), &rootX, &rootY);
    release.x_root = rootX;
    release.y_root = rootY;
    // Arm has to come first, because Motif's Select ignores a button release on a toggle that is
    // not armed.
    XtCallActionProc(toggle, "Arm", &event, nullptr, 0);
    XtCallActionProc(toggle, "Select", &event, nullptr, 0);
    XtCallActionProc(toggle, "Disarm", &event, nullptr, 0);
    XmToggleButtonSetState(toggle, True, True);
}

void BwSetToggleBorderColor(Widget widget) {
    if (XmIsToggleButton(widget) && XmToggleButtonGetState(widget)) {
        const char* colour = BwHasBrightForeground(widget) ? "cyan" : "blue";
        XtVaSetValues(widget, XmNborderColor, BwStringToPixel(widget, colour), nullptr);
        return;
    }
    Pixel background = 0;
    XtVaGetValues(widget, XmNbackground, &background, nullptr);
    // A border in the background colour can't be seen but keeps its width, so marking and
    // unmarking doesn't shift the layout.
    XtVaSetValues(widget, XmNborderColor, background, nullptr);
}

int BwToggleIsSet(Widget toggle) { return toggle != nullptr && XmToggleButtonGetState(toggle) ? 1 : 0; }

void BwSetToggleQuietly(Widget toggle, int state) {
    if (toggle != nullptr) {
        XmToggleButtonSetState(toggle, state != 0 ? True : False, False);
    }
}

int BwFontAverageCharWidth(Widget widget) {
    XmFontList fontList = nullptr;
    XtVaGetValues(widget, XmNfontList, &fontList, nullptr);
    XmFontContext context = nullptr;
    if (fontList == nullptr || !XmFontListInitFontContext(&context, fontList)) {
        return 0;
    }
    int width = 0;
    XmFontListEntry entry = XmFontListNextEntry(context);
    if (entry != nullptr) {
        XmFontType type = XmFONT_IS_FONT;
        XtPointer font = XmFontListEntryGetFont(entry, &type);
        XFontStruct* metrics = nullptr;
        if (type == XmFONT_IS_FONT) {
            metrics = static_cast<XFontStruct*>(font);
        } else if (type == XmFONT_IS_FONTSET) {
            XFontStruct** fonts = nullptr;
            char** names = nullptr;
            if (XFontsOfFontSet(static_cast<XFontSet>(font), &fonts, &names) > 0) {
                // Only the first font of the set is measured. The list belongs to Xlib and must
                // not be freed here.
                metrics = fonts[0];
            }
        }
        if (metrics != nullptr) {
            // Integer division rounds down: widths 4 and 11 give 7.
            width = (metrics->min_bounds.width + metrics->max_bounds.width) / 2;
        }
    }
    XmFontListFreeFontContext(context);
    return width;
}

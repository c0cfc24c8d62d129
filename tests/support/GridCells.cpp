// GridCells: what a cell of the table's matrix needs and shows, read from the matrix itself.
#include "tests/support/GridCells.h"

#include <algorithm>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXbae.h"

// Asks a matrix widget what a cell needs to show its texts and reads single drawn pixels back from
// the X server. The width comes from the matrix's own resources, so it follows whatever font and
// borders the matrix has at the time.
int CellWidthToShow(Widget matrix, const std::vector<std::string>& texts) {
    XmFontList fontList = nullptr;
    Dimension margin = 0;
    Dimension shadow = 0;
    Dimension highlight = 0;
    XtVaGetValues(matrix, XmNfontList, &fontList, XmNcellMarginWidth, &margin, XmNcellShadowThickness, &shadow,
                  XmNcellHighlightThickness, &highlight, nullptr);
    int widest = 0;
    for (const std::string& text : texts) {
        XmString string = XmStringCreateLocalized(const_cast<char*>(text.c_str()));
        widest = std::max(widest, static_cast<int>(XmStringWidth(fontList, string)));
        XmStringFree(string);
    }
    // Margin, shadow and highlight lie on both sides. A widest text of 40 with 5, 2 and 2 gives 40
    // + 2 * 9 = 58; without texts the borders alone remain.
    return widest + 2 * (margin + shadow + highlight);
}

Pixel DrawnPixel(Widget widget, int x, int y) {
    XImage* image = XGetImage(XtDisplay(widget), XtWindow(widget), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return ~0UL;
    const Pixel pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

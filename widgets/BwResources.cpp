// BwResources: typed values of the X resource database, looked up as "<application class>.<name>".
#include "widgets/BwResources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtCStr.h"
#include "toolkit/BtStr.h"
#include "widgets/BwColors.h"

namespace {

// For the class "App" and the name "font" the result is "App.font". Xt hands back the
// application's name and class together, but the name is not used. Both strings belong to Xt and
// must not be freed. XtDisplayOfObject also accepts gadgets, which have no window of their own.
BtStr fullName(Widget widget, const char* name) {
    String appName = nullptr;
    String appClass = nullptr;
    XtGetApplicationNameAndClass(XtDisplayOfObject(widget), &appName, &appClass);
    BtStr full(appClass);
    full.append(".");
    full.append(name);
    return full;
}

// The database's text for the resource; null when it has none.
const char* lookUp(Widget widget, const char* name, BtStr* full) {
    if (strchr(name, '*') != nullptr)
        fprintf(stderr, "WARNING: Invalid resource \"%s\" queried.\n", name);
    *full = fullName(widget, name);
    XrmDatabase database = XtDatabase(XtDisplayOfObject(widget));
    char* type = nullptr;
    XrmValue value;
    // The same string serves as name and class, so an entry written with the application's own
    // name in place of its class is not matched unless the two are equal. The tests run in this
    // order because value.addr means something only after a successful XrmGetResource.
    if (database == nullptr || !XrmGetResource(database, full->cStr(), full->cStr(), &type, &value) ||
        value.addr == nullptr)
        return nullptr;
    return value.addr;
}

// Converts the resource's text to a value of toType and size bytes; false when Xt cannot.
bool convert(Widget widget, const char* text, const char* toType, void* out, unsigned size) {
    XrmValue from;
    from.addr = const_cast<char*>(text);
    // The size includes the terminating null, as Xt expects of a String value: "12" has size 3.
    from.size = static_cast<unsigned>(strlen(text) + 1);
    XrmValue to;
    // With an address given, Xt writes the result into the caller's variable and fails if size is
    // too small for it. On success out holds the value itself, not a pointer to Xt's storage.
    to.addr = static_cast<XPointer>(out);
    to.size = size;
    return XtConvertAndStore(widget, XtRString, &from, toType, &to);
}

} // namespace

// Calls lookUp directly, so a missing resource gives 0 here instead of the abort in
// BwGetStrResource. Test an optional resource with this before reading it. The text is not
// examined, so 1 does not promise that it converts.
int BwHasResource(Widget widget, const char* name) {
    BtStr full;
    return lookUp(widget, name, &full) != nullptr ? 1 : 0;
}

const char* BwGetStrResource(Widget widget, const char* name) {
    BtStr full;
    const char* text = lookUp(widget, name, &full);
    if (text == nullptr) {
        fprintf(stderr, "BwGetStrResource: cannot retrieve \"%s\" from resource database.\n", full.cStr());
        // abort need not flush open streams, so the message is pushed out first.
        fflush(stderr);
        abort();
    }
    return text;
}

char* BwGetStrResourceCopy(Widget widget, const char* name) {
    // The duplicate is made before the trimming, so the database's own text stays as it is.
    return BtCStrTrimRight(BtCStrDup(BwGetStrResource(widget, name)));
}

int BwGetIntResource(Widget widget, const char* name) {
    int value = 0;
    if (!convert(widget, BwGetStrResource(widget, name), XtRInt, &value, sizeof value)) {
        XtAppError(XtWidgetToApplicationContext(widget), "String to Int conversion failed.");
        return 0;
    }
    return value;
}

float BwGetFloatResource(Widget widget, const char* name) {
    const char* text = BwGetStrResource(widget, name);
    float value = 0;
    if (!convert(widget, text, XtRFloat, &value, sizeof value)) {
        // Printed separately because the XtAppError message names neither the resource nor its
        // text.
        fprintf(stderr, "\nConverting \"%s\" with a value of \"%s\" to a floating point value failed!\n\n", name,
                text);
        XtAppError(XtWidgetToApplicationContext(widget), "String to Float conversion failed.");
        return 0;
    }
    return value;
}

Boolean BwGetBooleanResource(Widget widget, const char* name) {
    // The converter stores an Xt Boolean, whose size differs from that of an int, so the variable
    // must have exactly this type.
    Boolean value = False;
    if (!convert(widget, BwGetStrResource(widget, name), XtRBoolean, &value, sizeof value)) {
        XtAppError(XtWidgetToApplicationContext(widget), "String to Boolean conversion failed.");
        return 0;
    }
    return value;
}

Pixel BwGetPixelResource(Widget widget, const char* name) {
    return BwStringToPixel(widget, BwGetStrResource(widget, name));
}

XColor BwGetColorResource(Widget widget, const char* name) {
    return BwPixelToColor(widget, BwGetPixelResource(widget, name));
}

void BwGetColorResource(Widget widget, const char* name, unsigned short* red, unsigned short* green,
                        unsigned short* blue) {
    // One lookup yields all three components, so they belong to the same colour.
    const XColor color = BwGetColorResource(widget, name);
    *red = color.red;
    *green = color.green;
    *blue = color.blue;
}

int BwGetColorResourceBGR(Widget widget, const char* name) {
    const XColor color = BwGetColorResource(widget, name);
    // X colour components have 16 bits, and the shift by 8 keeps the high byte. Red 0xFFFF, green
    // 0x8080 and blue 0 give 0x000080FF.
    return ((color.blue >> 8) << 16) | ((color.green >> 8) << 8) | (color.red >> 8);
}

void BwGetIntListResource(Widget widget, const char* name, BtDArray<int>& values) {
    values.setSize(0);
    const BtStr text(BwGetStrResource(widget, name));
    // "3 x 7" leaves 3 and 7 in values, so positions in the result need not match positions in the
    // text.
    const BtDArray<BtStr> pieces = text.split(' ');
    for (int i = 0; i < pieces.size; ++i) {
        BtStr piece = pieces[i];
        // Blanks alone separate pieces, so a piece may still end in a tab or another white-space
        // character.
        piece.trimRight();
        int value = 0;
        if (piece.toInt(&value))
            values.append(value);
    }
}

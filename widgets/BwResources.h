// BwResources: typed values of the X resource database, looked up as "<application class>.<name>".
#pragma once

#include "toolkit/BtDArray.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

// Every lookup uses the application class of the widget's display, a full stop and the name, as
// both name and class of XrmGetResource. A name with "*" in it is still looked up, after
// "WARNING: Invalid resource \"<name>\" queried.\n" on the error stream. Conversion failures go
// to XtAppError, which the application makes fatal; the values returned after it are for
// applications that keep running.

/// 1 when the database holds the resource, else 0.
int BwHasResource(Widget widget, const char* name);
/// The database's text (not a copy, not to be freed). A missing resource writes
/// "BwGetStrResource: cannot retrieve \"<full name>\" from resource database.\n" to the error
/// stream and aborts; so do all the readers below, which read the text first.
const char* BwGetStrResource(Widget widget, const char* name);
/// A malloc'd copy of the text without trailing white space; the caller frees it with free().
char* BwGetStrResourceCopy(Widget widget, const char* name);
/// Xt's String-to-Int conversion; XtAppError "String to Int conversion failed." and 0 on failure.
int BwGetIntResource(Widget widget, const char* name);
/// Xt's String-to-Float conversion. On failure writes "\nConverting \"<name>\" with a value of
/// \"<text>\" to a floating point value failed!\n\n" to the error stream, then XtAppError
/// "String to Float conversion failed." and 0.
float BwGetFloatResource(Widget widget, const char* name);
/// Xt's String-to-Boolean conversion; XtAppError "String to Boolean conversion failed." and 0.
Boolean BwGetBooleanResource(Widget widget, const char* name);
/// The text as a pixel of the widget's screen and colormap (BwStringToPixel).
Pixel BwGetPixelResource(Widget widget, const char* name);
/// The XColor of that pixel in the widget's colormap.
XColor BwGetColorResource(Widget widget, const char* name);
/// The same colour's 16-bit red, green and blue.
void BwGetColorResource(Widget widget, const char* name, unsigned short* red, unsigned short* green,
                        unsigned short* blue);
/// The colour as 0x00BBGGRR of the high bytes of blue, green and red.
int BwGetColorResourceBGR(Widget widget, const char* name);
/// Empties values, then appends each blank-separated piece of the text that is an int (trailing
/// white space removed); other pieces are skipped.
void BwGetIntListResource(Widget widget, const char* name, BtDArray<int>& values);

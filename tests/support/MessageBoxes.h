// MessageBoxes: finding the dialogs and message boxes a test answers, and reading what they show.
#pragma once

#include <functional>
#include <string>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// The message of a message box as text, separators as line feeds.
std::string MessageBoxText(Widget box);
/// The first managed, not destroyed widget of that name (the form or box of a dialog) in a popup
/// shell of parent that accept (when given) accepts; null when there is none or parent is null.
Widget FindDialog(Widget parent, const char* name, const std::function<bool(Widget)>& accept = nullptr);
/// The managed message box of that name in a popup shell of parent whose message begins with
/// prefix; null when there is none (or parent is null).
Widget FindMessageBox(Widget parent, const char* name, const std::string& prefix = "");
/// The title of the box's shell.
std::string ShellTitle(Widget widget);
/// The text of a label's or button's "labelString".
std::string LabelText(Widget widget);
/// Every line of a label's "labelString", joined by newlines.
std::string LabelLines(Widget widget);

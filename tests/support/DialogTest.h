// DialogTest: the fixture of dialog and message-box tests: a realised window holding the form
// that the dialogs are opened over, and the style put back afterwards.
#pragma once

#include "tests/support/XtTestApp.h"

/// A form "parentForm" filling shell() (400 × 300), realised; the compact-margins setting is
/// switched off again after each test.
class DialogTest : public XtTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sends what is pending and handles every event until none is left (the window has
    /// settled), then clicks the widget: a button row lays its buttons out again whenever its
    /// form changes size, and a click must land where the button stays.
    static void clickSettled(Widget widget);

    Widget parent = nullptr;
};

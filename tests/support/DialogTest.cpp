// DialogTest: the fixture of dialog and message-box tests.
#include "tests/support/DialogTest.h"

#include "widgets/BwEvents.h"
#include "widgets/BwStyle.h"

// Extends XtTest so that the shell has its size and a managed form before it is realised, and
// resets the compact margins before the base fixture's own teardown runs.
void DialogTest::SetUp() {
    XtTest::SetUp();
    XtVaSetValues(shell(), XmNwidth, 400, XmNheight, 300, nullptr);
    parent = XmCreateForm(shell(), const_cast<char*>("parentForm"), nullptr, 0);
    XtManageChild(parent);
    realize();
}

void DialogTest::TearDown() {
    BwSetCompactMargins(0);
    XtTest::TearDown();
}

void DialogTest::clickSettled(Widget widget) {
    BwFlushDisplay(XtWidgetToApplicationContext(widget), widget);
    Click(widget);
}

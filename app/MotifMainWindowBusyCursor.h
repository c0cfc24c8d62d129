// MotifMainWindowBusyCursor: the watch cursor over the program's windows while an operation blocks the event loop.
#pragma once

#include "app/MainWindowRoles.h"

class BgwGLWidget;

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// From the outermost start to its matching end, around an operation that blocks the event loop,
/// the watch cursor stands over every window of the program. The outermost start first draws
/// what waits to be exposed, the GL area included, so that the windows are whole while the loop
/// is blocked; its end brings the normal cursor back, whatever the operation did meanwhile.
/// Nothing shows before the main window is realised.
class MotifMainWindowBusyCursor final : public MainWindowRoles::BlockingCalls {
public:
    explicit MotifMainWindowBusyCursor(BgwGLWidget& gl);
    MotifMainWindowBusyCursor(const MotifMainWindowBusyCursor&) = delete;
    MotifMainWindowBusyCursor& operator=(const MotifMainWindowBusyCursor&) = delete;

    /// The main window's form, once it exists.
    void setWindow(Widget mainForm);
    void blockingCallStarts() override;
    void blockingCallEnded() override;

private:
    BgwGLWidget& gl;
    Widget mainForm = nullptr;
    /// How many blocking calls are open.
    int depth = 0;

    bool isShown() const;
};

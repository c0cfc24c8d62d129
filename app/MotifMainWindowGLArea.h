// MotifMainWindowGLArea: the main window's GL area: its colour-index colormap, its projection and what it draws.
#pragma once

#include "app/MainWindowController.h"
#include "app/MotifMainWindowView.h"
#include "app/StreamView.h"

/// Works on the view's GL widget and draws the controller's selected camera through the stream
/// view; owns nothing but the gamma of its grey ramp.
class MotifMainWindowGLArea {
public:
    MotifMainWindowGLArea(MotifMainWindowView& view, StreamView& stream, MainWindowController& controller)
        : view(view), stream(stream), controller(controller) {}

    /// Gamma from the main form's resource "gamma"; 1 while there is none.
    void readGamma();
    /// In colour-index mode: a colormap of the GL window with red at 127, blue at 126 and the grey
    /// ramp from 128, then the shell's colormap windows; nothing in RGBA mode or without the
    /// widget.
    void init();
    /// The camera grid's extent and the projection over the window's pixels.
    void resize();
    /// Clears the area and draws the selected camera's view.
    void expose();
    /// Draws the selected camera's view while a camera is selected; otherwise nothing.
    void drawCurrentCamera();

    /// Grey level index (0 to 127) of the colour-index ramp: (index / 127)^(1 / gamma) of full
    /// intensity, cut to an integer. A level that a gamma not above 0 puts past 65535 is 65535,
    /// one that is not a number 0.
    static unsigned short greyRampLevel(int index, float gamma);

private:
    MotifMainWindowView& view;
    StreamView& stream;
    MainWindowController& controller;
    float gamma = 1.0f;
};

// BgDrawable: objects a GL window draws over its content, in window pixel coordinates.
#pragma once

#include <iosfwd>

#include "toolkit/BtStr.h"

class BtDoubleLinkedList;

/// Drawn after the window's own content; the window keeps a list of them and owns none.
class BgDrawable {
public:
    BgDrawable();
    virtual ~BgDrawable();

    /// Draws in window pixel coordinates (pixel centres on whole numbers, (0, 0) the lower left
    /// pixel); moreFollow is true when further drawables are drawn after this one.
    virtual void draw(bool moreFollow) = 0;

    /// Writes "drawable name = [", the name or "NULL" for the null name, and "]".
    void printOn(std::ostream& out) const;

    /// A hidden drawable is skipped.
    bool hidden;
    BtStr name;
};

/// Something that draws over a window once its state is set up.
class BgAbstractOverlayDrawer {
public:
    virtual ~BgAbstractOverlayDrawer();
    virtual void draw() = 0;
};

/// Draws the drawables of list (BgDrawable pointers) that are not hidden, in list order, over a
/// window of width x height pixels: with the depth test off, a pixel projection and an identity
/// model-view matrix, both pushed on the matrix stack and popped afterwards; the depth test is
/// on when it returns. Without a drawable to draw no GL state changes.
void drawOverlayDrawables(int width, int height, const BtDoubleLinkedList& list);

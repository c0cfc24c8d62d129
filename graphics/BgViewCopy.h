// BgViewCopy: rectangles of the drawn view kept in a texture and put back in one call.
#pragma once

#include <vector>

#include "graphics/BgGLXTypes.h"

/// A texture of the view's size in the current GL context, into which rectangles of the read
/// buffer are copied where they lie and from which they are drawn back pixel for pixel. Drawing a
/// kept rectangle back costs one textured quadrilateral, however much was drawn into it.
class BgViewCopy {
public:
    /// A rectangle of window pixels: lower left corner and size.
    struct Rect {
        int x;
        int y;
        int width;
        int height;
    };

    BgViewCopy();
    /// Deletes the texture when its context is current; otherwise the context keeps it until it goes.
    ~BgViewCopy();
    BgViewCopy(const BgViewCopy&) = delete;
    BgViewCopy& operator=(const BgViewCopy&) = delete;

    /// Readies the copy for a view of width x height pixels in the current context. True when it
    /// still holds what was kept for that size in that context; false when it was made anew and
    /// holds nothing (another size or context, or none current: then keep and show do nothing).
    bool prepare(int width, int height);
    /// True when the copy has a texture to keep rectangles in (after a prepare with a context).
    bool ready() const { return texture != 0; }
    /// Copies the rectangle of the read buffer into the copy at the same place.
    void keep(const Rect& rect);
    /// Draws the rectangles back where they lie, as kept, with one call; the viewport becomes the
    /// whole view and the projection maps pixel corners onto whole numbers.
    void show(const std::vector<Rect>& rects) const;

    /// Forgets the textures of every copy made in context, deleting them when it is current: a
    /// context that goes must not leave its names to the next one.
    static void forgetContext(GLXContext context);

private:
    GLXContext context;
    unsigned int texture;
    int width;
    int height;
};

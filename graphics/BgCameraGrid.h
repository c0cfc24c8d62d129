// BgCameraGrid: the overview's grid of equal camera cells: layout, drawing, labels and hit test.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtGlobImageRegion.h"
#include "toolkit/BtStr.h"

/// The cells of the cameras to show, in display order, laid out in rows and columns so that as
/// little of the view as possible is wasted. Cells are filled row by row, row 0 at the top;
/// window y grows upwards.
class BgCameraGrid {
public:
    struct Camera {
        /// Glob rectangle of the camera's image; all 0 when unset.
        BtGlobImageRegion region;
        int imageWidth = 0;
        int imageHeight = 0;
        /// Draw a white outline around the cell.
        bool highlighted = false;
        /// Shown centred in white, lines separated by "\n"; null for none.
        BtStr label;
    };

    struct Layout {
        int rows;
        int columns;
    };
    struct Size {
        int width;
        int height;
    };
    /// A cell in window pixels: lower left corner and size.
    struct CellRect {
        int x;
        int y;
        int width;
        int height;
    };

    /// Draws the content of one cell.
    class DrawCameraFunction {
    public:
        virtual ~DrawCameraFunction();
        /// Called with the viewport and scissor box set to the cell less its left column and
        /// bottom row, and a projection with pixel centres on whole numbers.
        virtual void draw(const Camera& camera, int index, const CellRect& cell) = 0;
    };

    /// 1 x 1 for at most one camera; else BgCameraGridLayout with the camera aspect and the
    /// area's width-to-height ratio.
    Layout layout(Size area) const;
    /// Draws every cell wider and higher than one pixel: the drawing function, the label and, for
    /// a highlighted camera, the outline; the left and bottom pixels of each cell stay as
    /// separators. The viewport and projection are left as the last cell set them. Nothing
    /// happens for an empty grid.
    void draw(Size area, DrawCameraFunction& function) const;
    /// The cell of camera index (from 0) in the layout over the area.
    static CellRect cellOf(Size area, const Layout& layout, int index);
    /// Whether draw draws the cell: wider and higher than one pixel.
    static bool drawsCell(const CellRect& cell);
    /// Viewport and scissor box of the cell less its left column and bottom row, and a projection
    /// with pixel centres on whole numbers there: where the drawing function draws. The scissor
    /// test is left as it was.
    static void enterCell(const CellRect& cell);
    /// What draw draws over the cell after the drawing function, with the scissor test on: the
    /// label, unless its lines are wider or higher than the cell less its separators, and for a
    /// highlighted camera the outline.
    static void drawLabelAndOutline(const Camera& camera, const CellRect& cell);
    /// The 1-based number of the cell that holds the point (y counted upwards from the bottom of
    /// the area), or -1 when none does.
    int cameraAt(int x, int y, Size area) const;
    /// Width-to-height ratio of the first camera's region (the default region of its image size
    /// when unset).
    float cameraAspect() const;

    /// The cell at row and column of a rows x columns layout over the area, in integer pixels.
    static CellRect cellRect(Size area, int rows, int columns, int row, int column);
    /// ceil(count / columns), the remainder count % columns in *remainder when given.
    static int rowsNeeded(int columns, int count, int* remainder = nullptr);
    /// 1 - min(a, b) / max(a, b).
    static float aspectMismatch(float a, float b);
    /// The share of the area that is an empty cell or letterbox space inside a used cell.
    static float layoutCost(int rows, int columns, int count, float cameraAspect, float areaAspect);

    BtDArray<Camera> cameras;
};

/// The layout of lowest cost for count (at least 1) cameras: rows r from 1 to count, each with
/// ceil(count / r) columns; on equal cost the one with fewer rows.
BgCameraGrid::Layout BgCameraGridLayout(int count, float cameraAspect, float areaAspect);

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
        /// Shown in white, lines separated by "\n", centred on the cell (see placeLabel); null for
        /// none.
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
    /// Where a label is drawn: its lines, each cut to the room the label gets, and the box they
    /// are centred in.
    struct LabelPlace {
        BtDArray<BtStr> lines;
        /// BgTextWidth of the widest line.
        int widest;
        /// The lines fit the cell less its separators and are drawn there; else they are drawn
        /// in box, on black, over the neighbouring cells.
        bool inCell;
        /// In window pixels; the cell when inCell.
        CellRect box;
    };

    /// Draws every cell wider and higher than one pixel: the drawing function and, for a
    /// highlighted camera, the outline; the left and bottom pixels of each cell stay as
    /// separators. Then the labels of those cells, over every cell. The viewport and projection
    /// are left as the last drawing set them. Nothing happens for an empty grid.
    void draw(Size area, DrawCameraFunction& function) const;
    /// The cell of camera index (from 0) in the layout over the area.
    static CellRect cellOf(Size area, const Layout& layout, int index);
    /// Whether draw draws the cell: wider and higher than one pixel.
    static bool drawsCell(const CellRect& cell);
    /// Viewport and scissor box of the cell less its left column and bottom row, and a projection
    /// with pixel centres on whole numbers there: where the drawing function draws. The scissor
    /// test is left as it was.
    static void enterCell(const CellRect& cell);
    /// The white outline draw draws over a highlighted camera's cell, with the scissor test on.
    static void drawOutline(const CellRect& cell);
    /// The lines of label split at "\n", each cut with BgCutTextToWidth to the room: the cell's
    /// width less its separator, or when wider the width of kLabelRoomCharacters characters "M",
    /// and never more than the area's width less kLabelMargin on both sides. Lines that then fit
    /// the cell less its separators, upright too, stay in the cell. Others get a box of the
    /// widest line and the lines' height with kLabelMargin on every side, centred on the cell and
    /// moved as little as needed to lie within the area; a box larger than the area keeps its
    /// left and top edges in it.
    static LabelPlace placeLabel(const BtStr& label, const CellRect& cell, Size area);
    /// What draw draws of a cell's label once every cell is drawn, with the scissor test on: the
    /// lines of placeLabel, first on top, each centred across. In the cell as the block centred
    /// upright, with the cell's viewport, scissor box and projection of enterCell; in a box over
    /// the neighbours after filling the box black, with the box as viewport and scissor box.
    /// Nothing for a null label.
    static void drawLabel(const BtStr& label, const CellRect& cell, Size area);
    /// Pixels left free around a label drawn over the neighbouring cells.
    static constexpr int kLabelMargin = 2;
    /// A label over the neighbouring cells has room for at least this many characters.
    static constexpr int kLabelRoomCharacters = 24;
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

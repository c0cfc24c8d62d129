// Tests of item help over a real XmList seen as a grid of three columns: the cell text under the
// pointer, the text callback that speaks for a whole row, and cells outside the grid.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ListEntries.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwListItemBubbleHandler.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

constexpr int kColumns = 3;

// The list's entries as rows, its width split into three equal columns.
class ColumnsClient : public BwListItemBubbleHandler::ListClient {
public:
    explicit ColumnsClient(Widget list) : list(list) {}
    bool itemAt(int& row, int& column, int x, int y) override {
        Dimension width = 0;
        XtVaGetValues(list, XmNwidth, &width, nullptr);
        // XmListYToPos counts from 1 and gives 0 where there is no entry, which is why only a row
        // above 0 is a hit.
        row = XmListYToPos(list, static_cast<Position>(y));
        // Multiplying before dividing keeps the integer arithmetic exact enough: at a width of
        // 300, x = 150 gives 450 / 300 + 1 = 2. A width of 0 is taken as 1 to avoid dividing by
        // zero.
        column = x * kColumns / (width > 0 ? width : 1) + 1;
        return row > 0;
    }
    int rowCount() override {
        int count = 0;
        XtVaGetValues(list, XmNitemCount, &count, nullptr);
        return count;
    }
    int columnCount() override { return kColumns; }
    BtStr text(int row, int column) override {
        return ("r" + std::to_string(row) + "c" + std::to_string(column)).c_str();
    }
    Widget widget() override { return list; }

private:
    Widget list;
};

// The callback gets no column, so its text is the same across a row. The counter behind data tells
// a test whether it ran at all.
void rowText(BwListItemBubbleHandler*, BtStr& text, int row, void* data) {
    text = ("row " + std::to_string(row)).c_str();
    ++*static_cast<int*>(data);
}

class BwListItemBubbleHandlerTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        // A fixed place and size, with the list attached to all four sides below, leaves empty
        // space under the three entries for the pointer to rest in.
        XtVaSetValues(shell(), XmNx, 0, XmNy, 0, XmNwidth, 300, XmNheight, 200, nullptr);
        Widget form = XmCreateForm(shell(), const_cast<char*>("form"), nullptr, 0);
        list = XmCreateList(form, const_cast<char*>("list"), nullptr, 0);
        XtVaSetValues(list, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
        for (const char* text : {"one", "two", "three"}) {
            XmString string = XmStringCreateLocalized(const_cast<char*>(text));
            // Position 0 appends. The list keeps its own copy of the string, so it can be freed
            // straight away.
            XmListAddItemUnselected(list, string, 0);
            XmStringFree(string);
        }
        XtManageChild(list);
        XtManageChild(form);
        realize();
    }

    // Moves the pointer to the column's middle over the entry, or below the last entry.
    void pointAt(int row, int column) {
        int x = 0, y = 0;
        // A row past the third has no entry to measure, so the centre of entry 3 is the starting
        // point.
        ASSERT_TRUE(ListEntryCentre(list, row > 3 ? 3 : row, &x, &y));
        Dimension width = 0;
        XtVaGetValues(list, XmNwidth, &width, nullptr);
        if (row > 3) {
            int x2 = 0, y2 = 0;
            ListEntryCentre(list, 2, &x2, &y2);
            // The distance between the centres of entries 2 and 3 is one entry height, so this
            // lands two heights below the last entry.
            y += 2 * (y - y2);
        }
        // The middle of column c lies at (2c - 1) sixths of the width: at 300 that is 50, 150 and
        // 250.
        MovePointer(list, (2 * column - 1) * width / (2 * kColumns), y);
    }

    Widget list = nullptr;
};

TEST_F(BwListItemBubbleHandlerTest, ThePointerShowsTheTextOfTheCellUnderIt) {
    // The client is declared first and so destroyed last, which keeps it alive for as long as the
    // handler points to it.
    ColumnsClient client(list);
    BwListItemBubbleHandler handler(&client);
    handler.create();
    EXPECT_EQ(handler.help.widget, list);
    const struct {
        const char* label;
        int row;
        int column;
        const char* text;
    } cases[] = {
        {"first cell", 1, 1, "r1c1"},
        {"third row, second column", 3, 2, "r3c2"},
        {"below the last entry", 5, 3, ""},
        {"second row, last column", 2, 3, "r2c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        pointAt(c.row, c.column);
        EXPECT_TRUE(PumpUntil([&] { return handler.help.text == c.text; })) << handler.help.text.cStr();
    }
}

TEST_F(BwListItemBubbleHandlerTest, ATextCallbackSpeaksForEveryColumnOfTheRow) {
    ColumnsClient client(list);
    BwListItemBubbleHandler handler(&client);
    int callbacks = 0;
    handler.textCallback = rowText;
    handler.textData = &callbacks;
    handler.create();
    for (int column = 1; column <= kColumns; ++column) {
        SCOPED_TRACE(column);
        pointAt(2, column);
        // Each column of row 2 gives the same text, so without clearing it the wait could pass on
        // what the previous column left behind.
        handler.help.setText("", 0);
        EXPECT_TRUE(PumpUntil([&] { return handler.help.text == "row 2"; }));
    }
    const struct {
        int row;
        int column;
    } outside[] = {{0, 1}, {4, 1}, {1, 0}, {1, 4}, {-1, -1}};
    // The cells lie just outside each edge of the grid of three rows and three columns, with one
    // negative in both. Any call to rowText would raise the counter above this value.
    const int before = callbacks;
    for (const auto& c : outside) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(handler.cellText(c.row, c.column), "");
    }
    EXPECT_EQ(callbacks, before) << "cells outside the grid never reach the callback";
    // Without a callback the text comes from the client again, and the column counts once more.
    handler.textCallback = nullptr;
    EXPECT_EQ(handler.cellText(3, 3), "r3c3");
}

}  // namespace

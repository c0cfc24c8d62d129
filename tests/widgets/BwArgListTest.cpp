// Tests of the argument lists, the variable-argument arrays and the compound-string holders.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AddressSpaceLimit.h"

#include "widgets/BwArgList.h"
#include "widgets/BwVarArgs.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "tests/support/XtTestApp.h"

namespace {

// The name is held as a std::string, so expected and actual names are compared by their text and
// not by the address of a resource-name constant.
struct ExpectedArg {
    std::string name;
    XtArgVal value;
};

std::vector<ExpectedArg> argsOf(const BwArgList& list) {
    std::vector<ExpectedArg> result;
    for (int i = 0; i < list.count(); ++i)
        result.push_back({list.args()[i].name, list.args()[i].value});
    return result;
}

// The size check must come first, since the loop indexes both vectors up to the expected size. A
// failed ASSERT leaves only this helper; the calling test goes on.
void expectArgs(const BwArgList& list, const std::vector<ExpectedArg>& expected) {
    const std::vector<ExpectedArg> actual = argsOf(list);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << "Arg " << i;
        EXPECT_EQ(actual[i].value, expected[i].value) << "Arg " << i;
    }
}

// The result is a made-up pointer that may be stored and compared but never dereferenced or given
// to Xt.
Widget fakeWidget(long n) { return reinterpret_cast<Widget>(n); }

} // namespace

TEST(BwArgListTest, FormAttachmentsAppendEachSideInTheOrderOfItsLetters) {
    const Widget w = fakeWidget(0x1234);
    // The order of the args is part of what is tested. Within one side the attachment comes first,
    // then the position or widget, then the offset; the next side starts only after that. So "LR"
    // with offset 5 gives left attachment, left offset 5, right attachment, right offset 5. An
    // empty side string is allowed for a form and adds nothing.
    const struct {
        const char* label;
        std::function<void(BwArgList&)> build;
        std::vector<ExpectedArg> expected;
    } cases[] = {
        {"form, no sides", [](BwArgList& l) { l.attachForm(""); }, {}},
        {"form, all sides",
         [](BwArgList& l) { l.attachForm("LRTB"); },
         {{XmNleftAttachment, XmATTACH_FORM},
          {XmNrightAttachment, XmATTACH_FORM},
          {XmNtopAttachment, XmATTACH_FORM},
          {XmNbottomAttachment, XmATTACH_FORM}}},
        {"lower-case letters name the same sides",
         [](BwArgList& l) { l.attachForm("lrtb"); },
         {{XmNleftAttachment, XmATTACH_FORM},
          {XmNrightAttachment, XmATTACH_FORM},
          {XmNtopAttachment, XmATTACH_FORM},
          {XmNbottomAttachment, XmATTACH_FORM}}},
        {"form offset, each side's pair before the next side",
         [](BwArgList& l) { l.attachFormOffset("LR", 5); },
         {{XmNleftAttachment, XmATTACH_FORM},
          {XmNleftOffset, 5},
          {XmNrightAttachment, XmATTACH_FORM},
          {XmNrightOffset, 5}}},
        {"negative offsets keep their sign",
         [](BwArgList& l) { l.attachFormOffset("t", -3); },
         {{XmNtopAttachment, XmATTACH_FORM}, {XmNtopOffset, -3}}},
        {"opposite form",
         [](BwArgList& l) { l.attachOppositeForm("B"); },
         {{XmNbottomAttachment, XmATTACH_OPPOSITE_FORM}}},
        {"opposite form offset",
         [](BwArgList& l) { l.attachOppositeFormOffset("R", 7); },
         {{XmNrightAttachment, XmATTACH_OPPOSITE_FORM}, {XmNrightOffset, 7}}},
        {"position",
         [](BwArgList& l) { l.attachPosition("LR", 50); },
         {{XmNleftAttachment, XmATTACH_POSITION},
          {XmNleftPosition, 50},
          {XmNrightAttachment, XmATTACH_POSITION},
          {XmNrightPosition, 50}}},
        {"position offset",
         [](BwArgList& l) { l.attachPositionOffset("T", 25, 2); },
         {{XmNtopAttachment, XmATTACH_POSITION}, {XmNtopPosition, 25}, {XmNtopOffset, 2}}},
        {"widget takes the first letter only",
         [w](BwArgList& l) { l.attachWidget("TB", w); },
         {{XmNtopAttachment, XmATTACH_WIDGET}, {XmNtopWidget, reinterpret_cast<XtArgVal>(w)}}},
        {"widget offset",
         [w](BwArgList& l) { l.attachWidgetOffset("l", w, 4); },
         {{XmNleftAttachment, XmATTACH_WIDGET}, {XmNleftWidget, reinterpret_cast<XtArgVal>(w)}, {XmNleftOffset, 4}}},
        {"opposite widget",
         [w](BwArgList& l) { l.attachOppositeWidget("R", w); },
         {{XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET}, {XmNrightWidget, reinterpret_cast<XtArgVal>(w)}}},
        {"opposite widget offset",
         [w](BwArgList& l) { l.attachOppositeWidgetOffset("B", w, 9); },
         {{XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET},
          {XmNbottomWidget, reinterpret_cast<XtArgVal>(w)},
          {XmNbottomOffset, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh list, so the expected args are the whole content and not just the
        // tail.
        BwArgList list;
        c.build(list);
        expectArgs(list, c.expected);
    }
}

TEST(BwArgListTest, AnUnknownSideLetterAborts) {
    // The empty string fails here, although attachForm accepts it: a widget attachment needs
    // exactly one side and reads the first character, which is the terminating zero. In "LX" the
    // valid L does not excuse the X.
    const struct {
        const char* label;
        std::function<void()> body;
    } cases[] = {
        {"single side of an empty string", [] { BwArgList().attachWidget("", nullptr); }},
        {"unknown letter among sides", [] { BwArgList().attachForm("LX"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The body runs in a child process, because the abort would otherwise end the whole test
        // program.
        EXPECT_TRUE(AbortedWith(RunInPlainChild(c.body), "invalid direction\n"));
    }
}

TEST(BwArgListTest, ArgsThatCannotBeAllocatedEndTheProcessWithTheArraysReport) {
    if (!kCanLimitAddressSpace)
        GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space limit";
    const struct {
        const char* label;
        std::function<void()> body;
    } cases[] = {
        {"an argument list doubled until it does not fit",
         [] {
             BwArgList list;
             list.add(XmNwidth, 1);
             // The loop has no exit of its own. The list doubles with each pass, 1, 2, 4, 8 args
             // and so on, until an allocation fails and ends the child.
             for (;;)
                 list.append(list);
         }},
        {"variable arguments given more than fits",
         [] {
             const Arg one[1] = {};
             BwVarArgs args;
             args.initEmpty();
             // Only one Arg exists behind the pointer, so the request for 67,108,864 of them must
             // fail before any copying starts. At 16 bytes each on a 64-bit machine that would be
             // 1 GiB.
             args.appendArgs(one, 1 << 26);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The limit is set inside the child, ahead of the body, so the test program itself keeps
        // its full address space.
        const ChildOutcome outcome = RunInPlainChild([&c] {
            LimitAddressSpace();
            c.body();
        });
        EXPECT_TRUE(AbortedWith(outcome, "\nUnable to allocate memory!\nAttempted to allocate ")) << outcome.errors;
    }
}

TEST(BwArgListTest, PairConstructorTakesPairsUntilTheNullName) {
    // The cast makes the null a name, which selects the pair constructor and ends its list at
    // once.
    expectArgs(BwArgList(static_cast<const char*>(nullptr)), {});
    // The values are cast because a variable argument is not converted to the type the callee
    // reads. A plain int could be read with the wrong width where XtArgVal is wider.
    expectArgs(BwArgList(XmNwidth, XtArgVal(10), XmNheight, XtArgVal(20), nullptr),
               {{XmNwidth, 10}, {XmNheight, 20}});
}

TEST(BwArgListTest, FindReportsTheFirstMatchAndLeavesTheValueAloneWhenAbsent) {
    BwArgList empty;
    // 77 is a mark: it must survive the search in an empty list.
    XtArgVal value = 77;
    EXPECT_EQ(empty.find(XmNwidth, &value), 0);
    EXPECT_EQ(value, 77);

    BwArgList list;
    list.add(XmNwidth, 1);
    list.add(XmNheight, 2);
    // A second width is added so that the search has two candidates; the first one, with value 1,
    // must win.
    list.add(XmNwidth, 3);
    EXPECT_EQ(list.find(XmNwidth, &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(list.find(XmNheight), 1);
    // The value still holds 1 from the search before last, and a failed search must not clear it.
    EXPECT_EQ(list.find(XmNx, &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(list.value(XmNheight), 2);
    // value() answers 0 for an absent name, just as it would for a stored 0. Where the difference
    // matters, find() has to be used.
    EXPECT_EQ(list.value(XmNx), 0);
}

TEST(BwArgListTest, AppendingAndAssigningCopyTheArgsInOrder) {
    BwArgList source;
    source.add(XmNwidth, 1);
    source.add(XmNheight, 2);

    BwArgList unchanged(source);
    unchanged.append(BwArgList());
    expectArgs(unchanged, {{XmNwidth, 1}, {XmNheight, 2}});

    BwArgList appended;
    appended += source;
    BwArgList assigned;
    // The target gets an arg of its own first, so the assignment has to replace content and not
    // merely fill an empty list.
    assigned.add(XmNx, 9);
    assigned = source;
    expectArgs(appended, argsOf(assigned));

    BwArgList doubled(source);
    // The list is source and target at once. It must add the two args it had at the start and stop
    // there, and must still read them correctly if its array moves while growing.
    doubled.append(doubled);
    expectArgs(doubled, {{XmNwidth, 1}, {XmNheight, 2}, {XmNwidth, 1}, {XmNheight, 2}});

    BwArgList smaller;
    smaller.add(XmNx, 1);
    smaller.add(XmNy, 2);
    smaller.add(XmNwidth, 3);
    // Three args are replaced by one, so a leftover from the longer list would show up as a wrong
    // count.
    smaller = BwArgList(XmNheight, XtArgVal(4), nullptr);
    expectArgs(smaller, {{XmNheight, 4}});
}

TEST(BwArgListTest, ResetEmptiesTheListAndItCanBeFilledAgain) {
    BwArgList list;
    list.add(XmNlabelString, reinterpret_cast<XtArgVal>(list.ownXmString("one")));
    list.add(XmNwidth, 5);
    list.reset();
    EXPECT_EQ(list.count(), 0);
    // After a reset there is no array at all, so callers must go by count() and not expect a
    // pointer to an empty one.
    EXPECT_EQ(list.args(), nullptr);
    list.add(XmNlabelString, reinterpret_cast<XtArgVal>(list.ownXmString("two")));
    // The count is asserted because the next line reads the first arg.
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(BwXmStringToStr(reinterpret_cast<XmString>(list.args()[0].value)), "two");
}

TEST(BwArgListTest, CopiesShareTheCompoundStringsTheSourceOwns) {
    BwArgList source;
    XmString owned = source.ownXmString("shared");
    source.add(XmNlabelString, reinterpret_cast<XtArgVal>(owned));
    const BwArgList copy(source);
    ASSERT_EQ(copy.count(), 1);
    // The pointers are equal, so copying the list did not duplicate the string. Source and copy
    // refer to one compound string.
    EXPECT_EQ(reinterpret_cast<XmString>(copy.args()[0].value), owned);
    EXPECT_EQ(BwXmStringToStr(reinterpret_cast<XmString>(copy.args()[0].value)), "shared");
}

TEST(BwArgListTest, LabelConstructorPointsAtTheLabelsString) {
    const BwXmStr label("Apply");
    const BwArgList list(label);
    // The arg carries the label's own string pointer, not a copy made for the list.
    expectArgs(list, {{XmNlabelString, reinterpret_cast<XtArgVal>(label.xmString())}});
}

TEST(BwArgListTest, DumpListsEveryArgBetweenBrackets) {
    BwArgList list;
    list.add(XmNwidth, 12);
    list.add(XmNx, -4);
    std::ostringstream out;
    out << list;
    EXPECT_EQ(out.str(), "BwArgList: [\n  width     812\n  x     8-4\n]\n");
}

TEST(BwVarArgsTest, PairsArraysAndOtherArgsAppendInOrder) {
    BwVarArgs args;
    // The life of these arrays is managed by hand: initEmpty() comes before any other use and
    // release() comes last.
    args.initEmpty();
    args.push(XmNwidth, 1);
    // Arg declares its name as a non-const string, hence the casts on the resource names.
    const Arg extra[2] = {{const_cast<char*>(XmNheight), 2}, {const_cast<char*>(XmNx), 3}};
    args.appendArgs(extra, 2);
    BwVarArgs other;
    other.initEmpty();
    other.push(XmNy, 4);
    args.append(other);
    // Appending the array to itself must double the four args present at the start, which gives
    // eight.
    args.append(args);
    ASSERT_EQ(args.count(), 8);
    const char* const names[] = {XmNwidth, XmNheight, XmNx, XmNy, XmNwidth, XmNheight, XmNx, XmNy};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(args.items()[i].name, names[i]);
        // The values 1 to 4 come twice: i = 5 gives 5 % 4 + 1 = 2, the value pushed for the
        // height.
        EXPECT_EQ(args.items()[i].value, i % 4 + 1);
    }
    args.clear();
    EXPECT_EQ(args.count(), 0);
    EXPECT_EQ(args.items(), nullptr);
    // clear() emptied the array but did not end its life, so the release is still made, as for the
    // other one.
    args.release();
    other.release();
}

TEST(BwVarArgsTest, UseAfterReleaseAbortsWithTheMagicNumberMessage) {
    const ChildOutcome outcome = RunInPlainChild([] {
        BwVarArgs args;
        args.initEmpty();
        // Releasing makes the array's magic number invalid, and the push that follows checks it
        // before touching the storage. The result is a clear message and an abort instead of a
        // write into released memory.
        args.release();
        args.push(XmNwidth, 1);
    });
    EXPECT_TRUE(AbortedWith(outcome, "ArgList has invalid magic number\n"));
}

TEST(BwXmStrTest, HoldsCopiesAndConvertsBackToText) {
    BwXmStr empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(BwXmStringToStr(empty.xmString()), "");
    // Null and empty are different states of the text, so this is checked in addition to the
    // comparison: a null compound string converts to an empty text that is not null.
    EXPECT_FALSE(BwXmStringToStr(empty.xmString()).isNull());

    BwXmStr text("first");
    BwXmStr copy(text);
    EXPECT_EQ(BwXmStringToStr(copy.xmString()), "first");

    copy = BtStr("second");
    EXPECT_EQ(BwXmStringToStr(copy.xmString()), "second");
    copy = text;
    EXPECT_EQ(BwXmStringToStr(copy.xmString()), "first");
    // The holder is assigned the very string it already holds. The old string must not be freed
    // before the new value has been taken from it.
    copy = copy.xmString();
    EXPECT_EQ(BwXmStringToStr(copy.xmString()), "first");
    copy.clear();
    EXPECT_TRUE(copy.isNull());
}

TEST(BwXmStrTest, AStringWithoutDefaultTagTextGivesTheEmptyText) {
    // A separator is a valid compound string with no text in it. Both conversions must turn it
    // into an empty text and not into null.
    XmString separator = XmStringSeparatorCreate();
    EXPECT_EQ(BwXmStringToStr(separator), "");
    EXPECT_STREQ(BwXmStringText(separator), "");
    BwFreeXmString(separator);
}

TEST(BwXmStrTest, TheTextBufferHoldsTheLatestConversion) {
    XmString first = BwCreateXmString("alpha");
    XmString second = BwCreateXmString("beta");
    // The returned pointer leads into a buffer that the next conversion reuses, so each result is
    // compared before the next one is asked for. Code that needs a text for longer has to copy it.
    EXPECT_STREQ(BwXmStringText(first), "alpha");
    EXPECT_STREQ(BwXmStringText(second), "beta");
    BwFreeXmString(first);
    BwFreeXmString(second);
}

// The list control side by side with a bare XmList doing the same calls, both realised on the
// display: filling 10^4 and 10^5 entries in one call and one by one, selecting by a wildcard
// pattern and deleting every other entry. Prints each pair's ratio and how each side grows
// from 10^4 to 10^5 entries.
#include <benchmark/benchmark.h>
#include <regex.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "widgets/BwList.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The patterns of the selections and the expressions the bare list compiles for them: a little
// over a third of the texts below match the first, a hundred of them the second at both sizes.
constexpr char kManyPattern[] = "*7*";
// A star of the pattern becomes .* here, and the anchors make the expression cover the whole text.
// The texts hold a 7 only in their number, so 10000 - 9^4 = 3439 of 10000 entries match, and 40951
// of 100000.
constexpr char kManyRegex[] = "^.*7.*$";
constexpr char kFewPattern[] = "*camera 12?? of*";
// Each question mark becomes one dot. The blank after the two dots ends the number, so 1200 to
// 1299 match but 12000 does not, which keeps the count at one hundred for both sizes.
constexpr char kFewRegex[] = "^.*camera 12.. of.*$";

// The one window of the process, in which each benchmark creates its list and destroys it again.
struct BenchWindow {
    XtAppContext context = nullptr;
    ::Display* display = nullptr;
    Widget shell = nullptr;
    Widget form = nullptr;
};

BenchWindow& display() {
    // Filled on the first call and returned as it is afterwards. A display that is not null marks
    // it as complete.
    static BenchWindow d;
    if (d.display != nullptr)
        return d;
    XtToolkitInitialize();
    d.context = XtCreateApplicationContext();
    // Xt is given an empty command line, as the program's arguments belong to the benchmark
    // library.
    int argc = 0;
    // A null display name makes Xt take the display from the environment.
    d.display = XtOpenDisplay(d.context, nullptr, "listBench", "Rigvista", nullptr, 0, &argc, nullptr);
    if (d.display == nullptr) {
        std::fprintf(stderr, "BwListBench: no display\n");
        std::exit(1);
    }
    d.shell = XtVaAppCreateShell("listBench", "Rigvista", applicationShellWidgetClass, d.display, XmNwidth, 600,
                                 XmNheight, 400, nullptr);
    d.form = XmCreateForm(d.shell, const_cast<char*>("form"), nullptr, 0);
    XtManageChild(d.form);
    // The shell is realised before any list exists, so a list gets its window as soon as it is
    // managed in the form and its drawing is part of what is measured.
    XtRealizeWidget(d.shell);
    return d;
}

// Sends what is pending and handles the events it brings, as the program's tick does.
void settle() {
    BenchWindow& d = display();
    // Waits until the server has handled every request sent so far, so its work falls inside the
    // timed section. False keeps the events that arrived in the queue for the loop below.
    XSync(d.display, False);
    // XtAppProcessEvent blocks when there is nothing to do, so it is called only while something
    // is pending.
    while (XtAppPending(d.context) != 0)
        XtAppProcessEvent(d.context, XtIMAll);
}

std::string textOf(int i) { return "camera " + std::to_string(i) + " of the studio"; }

// The number is shifted by one so that entry 0 does not become a null pointer. The values only
// identify entries and point to nothing.
void* itemOf(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)); }

// Texts and items of n entries as parallel arrays: index i in both belongs to the same entry.
struct Entries {
    BtDArray<BtStr> texts;
    BtArray<void*> items;

    explicit Entries(int n) {
        texts.resize(n);
        items.setSize(n);
        for (int i = 0; i < n; ++i) {
            texts[i] = textOf(i).c_str();
            items[i] = itemOf(i);
        }
    }
};

const Entries& entries(int n) {
    // Each size is built once and kept until the process ends, so the references handed out stay
    // valid and the benchmarks share the same entries.
    static std::map<int, Entries*> made;
    // A reference to the map's own slot, which is null when the size is new, so the assignment
    // below stores the entries in the map.
    Entries*& e = made[n];
    if (e == nullptr)
        e = new Entries(n);
    return *e;
}

// Both lists are attached to the same half of the form and made with the same resources.
void placeLeft(BwArgList& args) {
    args.attachForm("LTB");
    args.attachPosition("R", 50);
}

// Our list in multiple selection, with the title bar whose pattern dialog selects.
struct OurList {
    BwList list;

    // The constructor leaves an empty, managed list whose pattern dialog already holds the
    // pattern, so a benchmark can call selectByPattern without any user input.
    explicit OurList(const char* pattern = kManyPattern) {
        list.selectionPolicy = BuListMultipleSelect;
        list.visibleItemCount = 20;
        list.title.hasControls = true;
        list.title.hasPatternButton = true;
        BwArgList args;
        placeLeft(args);
        list.create(display().form, "ourList", args);
        list.setManaged(true);
        BwPatternDialog& dialog = list.title.patternDialog;
        // Comes after create, because the text field has to exist as a widget before it can be
        // given a string.
        XmTextFieldSetString(dialog.patternText, const_cast<char*>(pattern));
        // The last False sets the toggle without calling its value changed callbacks.
        XmToggleButtonSetState(dialog.matchSubstringsToggle, False, False);
        settle();
    }
    ~OurList() {
        // All lists share one form, so this one is removed and the resulting events are handled
        // before the next benchmark creates its own.
        list.destroyWidgets();
        settle();
    }
    void fill(int n) {
        const Entries& e = entries(n);
        // Adds to whatever the list already holds. A caller that wants exactly n entries has to
        // empty it first.
        list.addItems(e.texts, e.items);
    }
};

// A bare scrolled XmList with the resources our list gives its own.
struct BareList {
    Widget list = nullptr;

    BareList() {
        BwArgList args;
        placeLeft(args);
        args.add(XmNlistSizePolicy, XmCONSTANT);
        args.add(XmNresizePolicy, XmRESIZE_NONE);
        args.add(XmNvisualPolicy, XmCONSTANT);
        args.add(XmNscrollingPolicy, XmAUTOMATIC);
        args.add(XmNvisibleItemCount, 20);
        args.add(XmNshadowThickness, BwGetShadowThickness());
        args.add(XmNhighlightThickness, BwGetHighlightThickness());
        args.add(XmNselectionPolicy, XmMULTIPLE_SELECT);
        // Creates a scrolled window with the list inside it and returns the list, so the scrolled
        // window is reached through XtParent.
        list = XmCreateScrolledList(display().form, const_cast<char*>("bareList"), args.args(),
                                    static_cast<Cardinal>(args.count()));
        XtManageChild(list);
        settle();
    }
    ~BareList() {
        // Destroying the scrolled window takes the list and its scroll bars along.
        XtDestroyWidget(XtParent(list));
        settle();
    }
    void fill(int n) {
        const Entries& e = entries(n);
        // All strings are made first so that the list receives them in a single call.
        std::vector<XmString> strings(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            strings[static_cast<size_t>(i)] = XmStringCreate(const_cast<char*>(e.texts[i].cStr()),
                                                             const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
        // Position 0 appends at the end. The list keeps copies of the strings, so the loop below
        // can free these.
        XmListAddItemsUnselected(list, strings.data(), n, 0);
        for (XmString s : strings)
            XmStringFree(s);
    }
    // Scrolls a position into view as the list control does.
    void makeVisible(int position) {
        // Positions count from 1. With 20 visible rows and top 100, position 40 sets the bottom to
        // 59 and so appears as the first row. With top 1, position 21 becomes the last row,
        // showing 2 to 21. A position already in view scrolls nothing.
        int visible = 0, top = 0;
        XtVaGetValues(list, XmNvisibleItemCount, &visible, XmNtopItemPosition, &top, nullptr);
        if (position < top)
            XmListSetBottomPos(list, position + visible - 1);
        else if (position >= top + visible)
            XmListSetBottomPos(list, position);
    }
};

int countOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// Whether the XmList shows count entries, the k-th of them textOf(entry(k)).
template <class EntryAt>
bool showsEntries(Widget list, int count, const EntryAt& entry) {
    // Xt hands out the list's own array, not a copy. It must not be freed, and it is valid only
    // while the list is unchanged.
    XmString* items = nullptr;
    int shown = 0;
    XtVaGetValues(list, XmNitems, &items, XmNitemCount, &shown, nullptr);
    if (shown != count)
        return false;
    for (int k = 0; k < count; ++k) {
        // XmStringGetLtoR allocates the text when it succeeds, so it is freed on that path only.
        char* text = nullptr;
        if (!XmStringGetLtoR(items[k], const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text))
            return false;
        // The result is stored before the text is freed, so the early return below leaks nothing.
        const bool same = textOf(entry(k)) == text;
        XtFree(text);
        if (!same)
            return false;
    }
    return true;
}

bool showsAllEntries(Widget list, int n) {
    return showsEntries(list, n, [](int k) { return k; });
}

// The entries of n that a selection expression matches, counted apart from either list.
int matchingEntries(int n, const char* expression) {
    regex_t regex;
    // Uses the same flags as bareSelect, so the expected count follows the same rules: extended
    // syntax, no regard to case, and no match positions.
    regcomp(&regex, expression, REG_EXTENDED | REG_NOSUB | REG_ICASE);
    int matches = 0;
    for (int i = 0; i < n; ++i)
        matches += regexec(&regex, textOf(i).c_str(), 0, nullptr, 0) == 0 ? 1 : 0;
    regfree(&regex);
    return matches;
}

int selectedItemCount(Widget list) {
    int selected = 0;
    XtVaGetValues(list, XmNselectedItemCount, &selected, nullptr);
    return selected;
}

// After every other entry was deleted from n, the odd ones are left.
bool showsOddEntries(Widget list, int n) {
    // With n = 10000, 5000 entries are left and the k-th of them is 2k + 1, the last being 9999.
    // This holds for even n only: of five entries 0 and 2 would go, leaving 1, 3 and 4.
    return showsEntries(list, n - n / 2, [](int k) { return 2 * k + 1; });
}

void OurFillAtOnce(benchmark::State& state) {
    const int n = countOf(state);
    // Makes the entries before the timed loop, since the first call for a size builds all its
    // texts.
    entries(n);
    OurList ours;
    bool held = true;
    bool checked = false;
    for (auto _ : state) {
        ours.fill(n);
        // Part of the measured time, so a list that puts off its drawing still pays for it here.
        settle();
        state.PauseTiming();
        // Reading every entry back is slow, so only the first fill is checked, with the clock
        // stopped.
        if (!checked) {
            held = showsAllEntries(ours.list.listWidget(), n);
            checked = true;
        }
        // Empties the list untimed, so the next iteration starts from nothing instead of adding to
        // n entries.
        ours.list.deleteAllItems();
        settle();
        state.ResumeTiming();
    }
    BenchCheck::expect(state, held, "the list does not show every entry in order");
}

void BareFillAtOnce(benchmark::State& state) {
    const int n = countOf(state);
    entries(n);
    BareList bare;
    bool held = true;
    bool checked = false;
    for (auto _ : state) {
        bare.fill(n);
        // Settled inside the timed part, as for our list, so both sides include their drawing.
        settle();
        state.PauseTiming();
        if (!checked) {
            held = showsAllEntries(bare.list, n);
            checked = true;
        }
        XmListDeleteAllItems(bare.list);
        settle();
        state.ResumeTiming();
    }
    BenchCheck::expect(state, held, "the list does not show every entry in order");
}

void OurFillOneByOne(benchmark::State& state) {
    const int n = countOf(state);
    const Entries& e = entries(n);
    OurList ours;
    bool held = true;
    bool checked = false;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            ours.list.addItem(e.texts[i], e.items[i]);
        // Events are handled once after all n additions. Settling after each one would add n round
        // trips to the server and hide the cost of the list itself.
        settle();
        state.PauseTiming();
        if (!checked) {
            held = showsAllEntries(ours.list.listWidget(), n);
            checked = true;
        }
        ours.list.deleteAllItems();
        settle();
        state.ResumeTiming();
    }
    BenchCheck::expect(state, held, "the list does not show every entry in order");
}

void BareFillOneByOne(benchmark::State& state) {
    const int n = countOf(state);
    const Entries& e = entries(n);
    BareList bare;
    bool held = true;
    bool checked = false;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            // One string is created and freed per entry, which belongs to the cost of adding
            // entries singly to a bare list.
            XmString s = XmStringCreate(const_cast<char*>(e.texts[i].cStr()), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
            XmListAddItemUnselected(bare.list, s, 0);
            XmStringFree(s);
        }
        settle();
        state.PauseTiming();
        if (!checked) {
            held = showsAllEntries(bare.list, n);
            checked = true;
        }
        XmListDeleteAllItems(bare.list);
        settle();
        state.ResumeTiming();
    }
    BenchCheck::expect(state, held, "the list does not show every entry in order");
}

void ourSelect(benchmark::State& state, const char* pattern, const char* expression) {
    const int n = countOf(state);
    OurList ours(pattern);
    // Filled once before the loop, as selecting leaves the entries in place.
    ours.fill(n);
    settle();
    // Counted from the texts alone, so a fault in the list cannot also change the number it is
    // compared with.
    const int expected = matchingEntries(n, expression);
    bool held = true;
    int selected = 0;
    for (auto _ : state) {
        ours.list.title.selectByPattern(ours.list.title.patternDialog);
        settle();
        state.PauseTiming();
        // Both the count our list keeps and the one its XmList reports have to match, which
        // catches the two getting out of step.
        selected = ours.list.selectedCount();
        // Once false, held stays false, so a single wrong iteration fails the benchmark even if
        // later ones are right.
        held = held && selected == expected && selectedItemCount(ours.list.listWidget()) == expected;
        ours.list.deselectAll(false);
        // Brings the first entry back to the top, so each iteration has the same scrolling to do.
        XmListSetPos(ours.list.listWidget(), 1);
        settle();
        state.ResumeTiming();
    }
    BenchCheck::expect(state, held, "the selection is not the entries the pattern matches");
    state.counters["selected"] = selected;
}

void bareSelect(benchmark::State& state, const char* expression) {
    const int n = countOf(state);
    BareList bare;
    bare.fill(n);
    settle();
    regex_t regex;
    // Compiled once outside the timed loop and used by every iteration.
    regcomp(&regex, expression, REG_EXTENDED | REG_NOSUB | REG_ICASE);
    const int expected = matchingEntries(n, expression);
    bool held = true;
    int selected = 0;
    for (auto _ : state) {
        XmString* items = nullptr;
        int count = 0;
        // Fetched anew in each iteration, as the array belongs to the widget.
        XtVaGetValues(bare.list, XmNitems, &items, XmNitemCount, &count, nullptr);
        std::vector<int> matches;
        for (int i = 0; i < count; ++i) {
            char* text = nullptr;
            if (XmStringGetLtoR(items[i], const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text)) {
                if (regexec(&regex, text, 0, nullptr, 0) == 0)
                    matches.push_back(i + 1);
                XtFree(text);
            }
        }
        // Starts from an empty selection before the matches are set as a whole.
        XmListDeselectAllItems(bare.list);
        // The widget's own way to select many at once. It still looks every entry up in the
        // selected positions one by one, so its time grows with entries times selected entries.
        XtVaSetValues(bare.list, XmNselectedPositions, matches.data(), XmNselectedPositionCount,
                      static_cast<int>(matches.size()), nullptr);
        // Setting the resource calls no callbacks, so they are called here, as they would be after
        // a selection by the user.
        XtCallCallbacks(bare.list, XmNmultipleSelectionCallback, nullptr);
        // An empty vector has no front or back. The last match is shown first and the first match
        // last, so the view ends at the first. For the few pattern with 20 rows in view, position
        // 1300 gives rows 1281 to 1300, then 1201 gives 1201 to 1220.
        if (!matches.empty()) {
            bare.makeVisible(matches.back());
            bare.makeVisible(matches.front());
        }
        settle();
        selected = static_cast<int>(matches.size());
        state.PauseTiming();
        held = held && selected == expected && selectedItemCount(bare.list) == expected;
        // The selection and the scroll position are reset untimed, as in ourSelect.
        XmListDeselectAllItems(bare.list);
        XmListSetPos(bare.list, 1);
        settle();
        state.ResumeTiming();
    }
    regfree(&regex);
    BenchCheck::expect(state, held, "the selection is not the entries the expression matches");
    state.counters["selected"] = selected;
}

void OurSelectManyByPattern(benchmark::State& state) { ourSelect(state, kManyPattern, kManyRegex); }
void BareSelectManyByPattern(benchmark::State& state) { bareSelect(state, kManyRegex); }
void OurSelectFewByPattern(benchmark::State& state) { ourSelect(state, kFewPattern, kFewRegex); }
void BareSelectFewByPattern(benchmark::State& state) { bareSelect(state, kFewRegex); }

void OurDeleteHalf(benchmark::State& state) {
    const int n = countOf(state);
    const Entries& e = entries(n);
    // The items of entries 0, 2, 4 and so on. Our list is told what to delete by item, while the
    // bare list below is given positions.
    BtArray<void*> half;
    half.setSize(n / 2);
    for (int i = 0; i < half.size; ++i)
        half[i] = e.items[2 * i];
    OurList ours;
    for (auto _ : state) {
        // Deleting uses up the list, so it is refilled at the start of each iteration. Doing it
        // there and not at the end leaves the last result in place for the check after the loop.
        state.PauseTiming();
        ours.list.deleteAllItems();
        ours.fill(n);
        settle();
        state.ResumeTiming();
        ours.list.deleteItems(half);
        settle();
    }
    BenchCheck::expect(state, showsOddEntries(ours.list.listWidget(), n), "the entries left are not the odd ones");
    state.counters["left"] = ours.list.itemCount();
}

void BareDeleteHalf(benchmark::State& state) {
    const int n = countOf(state);
    std::vector<int> half(static_cast<size_t>(n / 2));
    // Positions count from 1, so entry 2 * i stands at 2 * i + 1: positions 1, 3 and 5 are entries
    // 0, 2 and 4. All of them refer to the list as it is before the call.
    for (size_t i = 0; i < half.size(); ++i)
        half[i] = static_cast<int>(2 * i + 1);
    BareList bare;
    for (auto _ : state) {
        state.PauseTiming();
        XmListDeleteAllItems(bare.list);
        bare.fill(n);
        settle();
        state.ResumeTiming();
        XmListDeletePositions(bare.list, half.data(), static_cast<int>(half.size()));
        settle();
    }
    BenchCheck::expect(state, showsOddEntries(bare.list, n), "the entries left are not the odd ones");
    int left = 0;
    XtVaGetValues(bare.list, XmNitemCount, &left, nullptr);
    state.counters["left"] = left;
}

// Real time is used because the X server draws in a process of its own, whose work this process's
// CPU time would not show. It also adds "/real_time" to the benchmark names, which
// Summary::Finalize expects along with these two sizes.
#define LIST_BENCH(name) BENCHMARK(name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()

// Summary::Finalize builds its lookup names from Our or Bare and the operation, so a function
// renamed here has to be renamed there as well.
LIST_BENCH(OurFillAtOnce);
LIST_BENCH(BareFillAtOnce);
LIST_BENCH(OurFillOneByOne);
LIST_BENCH(BareFillOneByOne);
LIST_BENCH(OurSelectManyByPattern);
LIST_BENCH(BareSelectManyByPattern);
LIST_BENCH(OurSelectFewByPattern);
LIST_BENCH(BareSelectFewByPattern);
LIST_BENCH(OurDeleteHalf);
LIST_BENCH(BareDeleteHalf);

// Collects the real time per iteration of every run, then prints the comparison.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Leaves out aggregate rows such as means and runs that finished no iteration, which
            // would divide by zero. The accumulated time is the total in seconds over all
            // iterations.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        // The usual console output is still printed, as the base class does that work.
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-20s %8s %12s %12s %8s\n", "operation", "entries", "ours ms", "bare ms", "ratio");
        const char* operations[] = {"FillAtOnce", "FillOneByOne", "SelectManyByPattern", "SelectFewByPattern",
                                    "DeleteHalf"};
        for (const char* op : operations) {
            for (const char* n : {"10000", "100000"}) {
                // A benchmark that did not run, for instance because of a filter, reads as 0 here.
                const double ours = time(std::string("Our") + op + "/" + n + "/real_time");
                const double bare = time(std::string("Bare") + op + "/" + n + "/real_time");
                // Times are stored in seconds, so 0.012 prints as 12.00 ms. A ratio above 1 means
                // our list took longer, and 0 stands for a missing bare time.
                std::printf("%-20s %8s %12.2f %12.2f %8.2f\n", op, n, ours * 1e3, bare * 1e3, bare > 0 ? ours / bare : 0);
            }
            // Ten times the entries give a growth of about 10 when the time is linear in them and
            // about 100 when it is quadratic.
            const double ourGrowth = time(std::string("Our") + op + "/100000/real_time") /
                                     time(std::string("Our") + op + "/10000/real_time");
            const double bareGrowth = time(std::string("Bare") + op + "/100000/real_time") /
                                      time(std::string("Bare") + op + "/10000/real_time");
            std::printf("%-20s %8s %12.1fx %11.1fx\n", op, "growth", ourGrowth, bareGrowth);
        }
    }

private:
    double time(const std::string& name) const {
        // Looked up with find because operator[] would insert missing names and cannot be used in
        // a const method.
        const auto found = times.find(name);
        return found != times.end() ? found->second : 0;
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of the command line before anything else runs.
    benchmark::Initialize(&argc, argv);
    // Opens the window before the first benchmark, so none of them pays for it, and a missing
    // display ends the program before anything is measured.
    display();
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return BenchCheck::exitStatus();
}

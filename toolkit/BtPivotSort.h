// BtPivotSort: the directory listing's quicksort, with its exact order of ties, without the
// quadratic time and linear recursion depth that long runs of equal keys give the plain form.
#pragma once

#include <memory>
#include <utility>
#include <vector>

/// Sorts positions 0 to count - 1 by the quicksort that fixes the listing's order of ties:
///   sort(lo, hi): done when lo >= hi; otherwise the element at (lo + hi) / 2 is swapped with
///   the one at lo and becomes the pivot; last = lo; for i from lo + 1 to hi, when element i goes
///   before the pivot, last grows by one and elements last and i are swapped; elements lo and
///   last are swapped; then sort(lo, last - 1) and sort(last + 1, hi).
/// The result is exactly that algorithm's, ties included. Ranges wait on an explicit stack, the
/// smaller one on top, so the stack stays within log2(count) entries however unbalanced the
/// partitions are. A partition that leaves few elements before its pivot (a range of equal keys,
/// typically) hands its larger side to a tree of range extremes: since the pass only ever touches
/// the elements that go before the pivot, the tree finds those directly, and a range of n equal
/// keys costs n log n steps instead of n squared / 2.
///
/// before(i, j): true when the element now at position i goes strictly before the one at j; a
/// strict weak order over the elements. swap(i, j): exchanges the elements at positions i and j.
template <class Before, class Swap>
void BtPivotSort(int count, const Before& before, const Swap& swap);

namespace bt_pivot_sort_detail {

// Ranges at most this long are sorted by the plain recursive form.
constexpr int kPlainRangeLength = 16;
// A partition leaving fewer than 1 / kFewBeforeRatio of its range before the pivot continues on
// the tree, when the side after the pivot holds at least kTreeMinLength elements: on shorter ranges
// even the quadratic case is cheaper than building a tree.
constexpr int kFewBeforeRatio = 64;
constexpr int kTreeMinLength = 256;
// A partition on the tree that has to move more than 1 / kMoveBudgetRatio of its range finishes
// its pass without it: the tree is cheaper only while few elements move.
constexpr int kMoveBudgetRatio = 32;

template <class Before, class Swap>
void plainSort(int lo, int hi, const Before& before, const Swap& swap) {
    if (lo >= hi) {
        return;
    }
    swap(lo, (lo + hi) / 2);
    int last = lo;
    for (int i = lo + 1; i <= hi; ++i) {
        if (before(i, lo)) {
            ++last;
            swap(last, i);
        }
    }
    swap(lo, last);
    plainSort(lo, last - 1, before, swap);
    plainSort(last + 1, hi, before, swap);
}

// The partition pass over positions from to hi against the pivot at lo, continuing with last;
// returns the final last.
template <class Before, class Swap>
int plainPass(int lo, int from, int hi, int last, const Before& before, const Swap& swap) {
    for (int i = from; i <= hi; ++i) {
        if (before(i, lo)) {
            ++last;
            swap(last, i);
        }
    }
    return last;
}

// For every node of a complete binary tree over the positions base to base + length - 1: the
// position of an element of its span that no other element of the span goes before (first) and
// one that goes before no other (final); -1 beyond the span. A node's entries are exact while
// every change to the elements of its span goes through update.
template <class Before>
class ExtremeTree {
public:
    ExtremeTree(int base, int length, const Before& before) : before(before), base(base), leaves(1) {
        while (leaves < length) {
            leaves *= 2;
        }
        first.assign(2 * leaves, -1);
        final.assign(2 * leaves, -1);
        for (int i = 0; i < length; ++i) {
            first[leaves + i] = base + i;
            final[leaves + i] = base + i;
        }
        for (int node = leaves - 1; node >= 1; --node) {
            combine(node);
        }
    }

    // The element at position was replaced.
    void update(int position) {
        for (int node = (leaves + position - base) / 2; node >= 1; node /= 2) {
            combine(node);
        }
    }

    // The smallest position in from..to whose element goes before the pivot's (wantBefore), or
    // does not (!wantBefore); -1 when there is none. Only the nodes inside from..to are consulted
    // for their extremes: nodes reaching beyond it may span positions sorted without the tree.
    int findFirst(int from, int to, int pivot, bool wantBefore) const {
        return from > to ? -1 : find(1, base, base + leaves - 1, from, to, pivot, wantBefore);
    }

private:
    void combine(int node) {
        first[node] = pick(first[2 * node], first[2 * node + 1], true);
        final[node] = pick(final[2 * node], final[2 * node + 1], false);
    }

    int pick(int a, int b, bool earlier) const {
        if (a < 0 || b < 0) {
            return a < 0 ? b : a;
        }
        return (earlier ? before(b, a) : before(a, b)) ? b : a;
    }

    bool holds(int node, int pivot, bool wantBefore) const {
        if (wantBefore) {
            return first[node] >= 0 && before(first[node], pivot);
        }
        return final[node] >= 0 && !before(final[node], pivot);
    }

    int find(int node, int spanLo, int spanHi, int from, int to, int pivot, bool wantBefore) const {
        if (spanHi < from || spanLo > to) {
            return -1;
        }
        if (from <= spanLo && spanHi <= to && !holds(node, pivot, wantBefore)) {
            return -1;
        }
        if (spanLo == spanHi) {
            return spanLo;
        }
        const int middle = spanLo + (spanHi - spanLo) / 2;
        const int left = find(2 * node, spanLo, middle, from, to, pivot, wantBefore);
        return left >= 0 ? left : find(2 * node + 1, middle + 1, spanHi, from, to, pivot, wantBefore);
    }

    const Before& before;
    int base;
    int leaves;
    std::vector<int> first;
    std::vector<int> final;
};

// The partition pass of lo..hi (pivot at lo) through the tree, which is exact over the range:
// only the elements going before the pivot are visited. Returns the final last; *treeExact tells
// whether the tree was kept up to date, which it is not when the pass had to move so many
// elements that it finished without the tree.
template <class Before, class Swap>
int treePass(ExtremeTree<Before>& tree, int lo, int hi, const Before& before, const Swap& swap, bool* treeExact) {
    *treeExact = true;
    // The elements before the first one that does not go before the pivot would each be swapped
    // with themselves.
    const int firstLater = tree.findFirst(lo + 1, hi, lo, false);
    if (firstLater < 0) {
        return hi;
    }
    int last = firstLater - 1;
    int budget = (hi - lo) / kMoveBudgetRatio;
    for (int i = tree.findFirst(firstLater + 1, hi, lo, true); i >= 0; i = tree.findFirst(i + 1, hi, lo, true)) {
        if (budget-- == 0) {
            *treeExact = false;
            return plainPass(lo, i, hi, last, before, swap);
        }
        ++last;
        swap(last, i);
        tree.update(last);
        tree.update(i);
    }
    return last;
}

}  // namespace bt_pivot_sort_detail

template <class Before, class Swap>
void BtPivotSort(int count, const Before& before, const Swap& swap) {
    using namespace bt_pivot_sort_detail;
    using Tree = ExtremeTree<Before>;
    struct Range {
        int lo;
        int hi;
        // Exact over the range when present.
        std::shared_ptr<Tree> tree;
    };
    std::vector<Range> pending;
    pending.push_back(Range{0, count - 1, nullptr});
    while (!pending.empty()) {
        Range range = std::move(pending.back());
        pending.pop_back();
        const int lo = range.lo;
        const int hi = range.hi;
        if (hi - lo < kPlainRangeLength) {
            plainSort(lo, hi, before, swap);
            continue;
        }
        Tree* tree = range.tree.get();
        auto swapTracked = [&](int a, int b) {
            if (a != b) {
                swap(a, b);
                if (tree != nullptr) {
                    tree->update(a);
                    tree->update(b);
                }
            }
        };
        swapTracked(lo, (lo + hi) / 2);
        bool treeExact = false;
        const int last = tree != nullptr ? treePass(*tree, lo, hi, before, swap, &treeExact)
                                         : plainPass(lo, lo + 1, hi, lo, before, swap);
        if (!treeExact) {
            tree = nullptr;
        }
        swapTracked(lo, last);

        Range left{lo, last - 1, nullptr};
        Range right{last + 1, hi, nullptr};
        const bool fewBefore = static_cast<long>(last - lo) * kFewBeforeRatio < hi - lo + 1;
        if (fewBefore && right.hi - right.lo + 1 >= kTreeMinLength) {
            right.tree = treeExact ? range.tree : std::make_shared<Tree>(right.lo, right.hi - right.lo + 1, before);
        }
        const bool leftSmaller = left.hi - left.lo < right.hi - right.lo;
        pending.push_back(std::move(leftSmaller ? right : left));
        pending.push_back(std::move(leftSmaller ? left : right));
    }
}

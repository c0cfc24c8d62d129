// BhScanner: the lazily parsed tree of a tagged text stream and the path through it.
#include "hostclient/BhScanner.h"

#include "toolkit/BtISStream.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtTaggedEntry.h"

// Turns a tagged text stream into a tree of values, parsing each section when a key is first
// looked up in it. Lookups go to the value at the end of the path; entering a child appends it
// there and leaving drops it, so the same key can mean different things at different depths. Each
// value owns its children, while the path merely points into the tree. Entering also marks a value
// as used, which the search for unknown keys relies on.
BhScanner::Value::Value(std::istream* stream) : stream(stream), isSingle(false) {}

BhScanner::Value::Value(const BtStr& tag, const BtStr& text, bool isSingle)
    : tag(tag), text(text), stream(nullptr), isSingle(isSingle) {}

BhScanner::Value::~Value() {
    for (auto& entry : children) {
        BtDArray<Value*>& values = entry.second;
        for (int i = 0; i < values.size; ++i) {
            delete values[i];
        }
    }
}

bool BhScanner::Value::parse() {
    // Set before reading, so a failed parse isn't tried again: the call that fails returns null
    // from find, and later calls search the children read up to the failure.
    parsed = true;
    if (stream == nullptr) {
        ownedStream = std::make_unique<BtISStream>(text.cStr());
        stream = ownedStream.get();
    }
    const bool ok =
        BtReadTaggedEntries(*stream, BtGlobalExceptionHandler, [&](const BtStr& tag, BtStr& entryText, bool isValue) {
            // Repeated tags collect in one list instead of replacing each other, which lets enter
            // detect duplicates and enterIndex choose among them.
            children[tag].append(new Value(tag, entryText, isValue));
            return true;
        });
    // The stream reads text in place, so it goes first; neither is read again.
    if (ownedStream != nullptr) {
        ownedStream.reset();
        stream = nullptr;
        text.makeNull();
    }
    return ok;
}

BtDArray<BhScanner::Value*>* BhScanner::Value::find(const BtStr& key) {
    if (!parsed && !parse()) {
        return nullptr;
    }
    auto found = children.find(key);
    return found == children.end() ? nullptr : &found->second;
}

BhScanner::BhScanner(std::istream& in) : root(&in) {
    // The path points at this object's own root member, so a scanner must stay where it was built.
    path.append(&root);
}

BhScanner::~BhScanner() = default;

int BhScanner::count(const BtStr& key) {
    const BtDArray<Value*>* values = find(key);
    return values == nullptr ? 0 : values->size;
}

bool BhScanner::has(const BtStr& key) {
    return count(key) != 0;
}

BtDArray<BhScanner::Value*>* BhScanner::find(const BtStr& key) {
    return current()->find(key);
}

bool BhScanner::enter(const BtStr& key, BtExceptionHandler& handler) {
    BtDArray<Value*>* values = find(key);
    const int n = values == nullptr ? 0 : values->size;
    if (n == 1) {
        Value* entered = (*values)[0];
        entered->used = true;
        path.append(entered);
        return true;
    }
    if (n > 1) {
        handler.addError("Multiple values specified for " + pathName(key) + ".");
    } else {
        handler.addError("No value specified for " + pathName(key) + ".");
    }
    return false;
}

bool BhScanner::enter(const BtStr& key) {
    return enter(key, BtGlobalExceptionHandler);
}

bool BhScanner::enterIndex(const BtStr& key, int i) {
    BtDArray<Value*>* values = find(key);
    if (values == nullptr || i < 0 || i >= values->size) {
        return false;
    }
    Value* entered = (*values)[i];
    entered->used = true;
    path.append(entered);
    return true;
}

void BhScanner::leave() {
    // The root always stays on the path, since current reads its last element without checking for
    // an empty path.
    if (path.size > 1) {
        path.setSize(path.size - 1);
    }
}

bool BhScanner::readValue(BtExceptionHandler& handler) {
    const Value* value = current();
    if (!value->isSingle) {
        handler.addError("Invalid value specified for " + pathName() + ".");
        return false;
    }
    lastValue = value->text;
    return true;
}

void BhScanner::checkNoExtra(BtExceptionHandler& handler) {
    if (lastValue.isNull()) {
        return;
    }
    // Blanks and comment lines left after the scanned value don't count as extra, so they are
    // removed before the length is tested.
    BtSkipBlanksAndNewlines(lastValue, true);
    if (lastValue.length() > 0) {
        handler.addWarning("Extra characters after value for " + pathName() + ".");
    }
}

bool BhScanner::expectSection() {
    if (current()->isSingle) {
        BtAddGlobalError(pathName() + " specifies a single value, but should be a section.");
        return false;
    }
    return true;
}

bool BhScanner::reportUnenteredValues() {
    Value* section = currentSection();
    if (section == nullptr) {
        return true;
    }
    for (const auto& entry : section->children) {
        const BtDArray<Value*>& values = entry.second;
        // Only the first value of a tag is looked at: entering just the second through enterIndex
        // still gives the warning.
        if (values.size > 0 && !values[0]->used) {
            BtAddGlobalWarning("Unknown value: " + pathName(entry.first.printable()) + ".");
        }
    }
    return true;
}

BhScanner::Value* BhScanner::currentSection() {
    Value* value = current();
    if (!value->parsed && !value->parse()) {
        return nullptr;
    }
    return value;
}

BtStr BhScanner::pathName() const {
    BtStr name("");
    // Starts at 1 because the root has no tag; entering "a" and then "b" gives "a.b".
    for (int i = 1; i < path.size; ++i) {
        if (i > 1) {
            name.append(".");
        }
        name.append(path[i]->tag.cStr());
    }
    return name;
}

BtStr BhScanner::pathName(const BtStr& key) const {
    // At the root pathName() is empty, and joining would put a stray dot before the key.
    if (path.size == 1) {
        return key;
    }
    return pathName() + "." + key;
}

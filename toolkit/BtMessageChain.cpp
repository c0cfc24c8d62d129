// BtMessageChain: prints and formats status message chains under their ERROR/WARNING label.
#include "toolkit/BtMessageChain.h"

#include <ostream>

#include "toolkit/BtOSStream.h"

namespace {

// Lays out a linked chain of messages, newest first, as one labelled block. BtPrintMessageChain
// takes the label and indent from the newest message and passes each text to writeTextForm, which
// wraps it if asked and indents continuation lines. BtFormatMessages runs the same printing into
// an in-memory stream and hands back the text.
constexpr const char* kErrorLabel = "ERROR: ";
constexpr const char* kWarningLabel = "WARNING: ";
// Must equal the length of kErrorLabel, as kWarningLabelWidth must that of kWarningLabel, or later
// lines no longer align with the first.
constexpr int kErrorLabelWidth = 7;
constexpr int kWarningLabelWidth = 9;
constexpr int kWrapWidth = 70;
constexpr int kWrapTabWidth = 8;

void writeBlanks(std::ostream& out, int count) {
    for (int i = 0; i < count; ++i)
        out.put(' ');
}

// Writes a message's text, following each of its line feeds with the continuation indent.
void writeTextForm(std::ostream& out, const BtStr& text, int mode, int indent) {
    if (text.isNull())
        return;
    // The wrap width covers the text alone; the label or indent comes on top of it.
    const BtStr form = mode == kBtTextWrapped ? text.wrap(kWrapWidth, kWrapTabWidth) : text;
    const char* p = form.cStr();
    for (int i = 0; i < form.length(); ++i) {
        out.put(p[i]);
        if (p[i] == '\n')
            writeBlanks(out, indent);
    }
}

}  // namespace

std::ostream& BtPrintMessageChain(std::ostream& out, const BtExceptionHandler::Message* newest,
                                  int mode) {
    if (newest == nullptr)
        return out;
    const bool warning = newest->isWarning();
    // Older messages keep this indent even if their own kind differs.
    const int indent = warning ? kWarningLabelWidth : kErrorLabelWidth;
    out << '\n' << std::flush;
    out << '\n' << std::flush;
    out << (warning ? kWarningLabel : kErrorLabel);
    writeTextForm(out, newest->text(), mode, indent);
    out << '\n' << std::flush;
    for (const BtExceptionHandler::Message* m = newest->next(); m != nullptr; m = m->next()) {
        writeBlanks(out, indent);
        writeTextForm(out, m->text(), mode, indent);
        out << '\n' << std::flush;
    }
    out << '\n' << std::flush;
    out.flush();
    return out;
}

void BtFormatMessages(BtStr& out, const BtExceptionHandler::Message* newest) {
    BtOSStream stream;
    BtPrintMessageChain(stream, newest, kBtTextWrapped);
    out = stream.text();
}

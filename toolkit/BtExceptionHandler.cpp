// BtExceptionHandler: pushing, copying and freeing message chains.
#include "toolkit/BtExceptionHandler.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "toolkit/BtMessageChain.h"

namespace {

// printf-style message texts are formatted in a buffer of this size: longer output is cut.
constexpr int kMessageBufferBytes = 1024;

BtStr formatText(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// The text passes through a fixed buffer that vsnprintf ends with a zero byte, so at most 1023
// characters survive. The call uses up args: the caller keeps va_start and va_end around it and
// must not read the list again.
BtStr formatText(const char* format, va_list args) {
    char text[kMessageBufferBytes];
    std::vsnprintf(text, sizeof text, format, args);
    return BtStr(text);
}

// A default-made message has the null text; joining lines treats it as "".
BtStr orEmpty(const BtStr& text) { return text.isNull() ? BtStr("") : text; }

}  // namespace

// The constexpr constructor has this object ready before dynamic initialisers run, so start-up
// code in another source file can already report to it.
BtExceptionHandler BtGlobalExceptionHandler;

BtExceptionHandler::Message::Message() = default;

// Ownership of next passes to older, so next has to come from new and must have no other owner.
BtExceptionHandler::Message::Message(bool isWarning, const BtStr& text, Message* next)
    : warning(isWarning), messageText(text), older(next) {}

std::unique_ptr<BtExceptionHandler::Message> BtExceptionHandler::Message::copyChain(
    const Message* first) {
    std::unique_ptr<Message> head;
    // tail points at the empty slot for the next copy: first head, then the older member of the
    // copy just made. That keeps the order without recursion.
    std::unique_ptr<Message>* tail = &head;
    for (const Message* m = first; m != nullptr; m = m->next()) {
        *tail = std::make_unique<Message>(m->warning, m->messageText, nullptr);
        tail = &(*tail)->older;
    }
    return head;
}

// The new message is itself the copy of other, so copyChain starts one message further on.
BtExceptionHandler::Message::Message(const Message& other)
    : warning(other.warning), messageText(other.messageText), older(copyChain(other.next())) {}

BtExceptionHandler::Message& BtExceptionHandler::Message::operator=(const Message& other) {
    if (this == &other)
        return *this;
    // Copy before freeing: other may be one of this message's own older messages.
    std::unique_ptr<Message> copy = copyChain(other.next());
    warning = other.warning;
    messageText = other.messageText;
    // This frees the old chain, perhaps with other inside it, so the kind and text of other have
    // to be read before this line.
    older = std::move(copy);
    return *this;
}

BtExceptionHandler::Message::~Message() {
    // Unlink one older message at a time so that freeing a long chain needs no deep recursion.
    while (older) {
        // Taking rest out first leaves the message about to be freed with nothing behind it. With
        // A owning B and B owning C, B is freed alone and A then owns C.
        std::unique_ptr<Message> rest = std::move(older->older);
        older = std::move(rest);
    }
}

void BtExceptionHandler::Message::appendLine(const BtStr& line) {
    messageText = orEmpty(messageText) + "\n" + orEmpty(line);
}

void BtExceptionHandler::Message::prependLine(const BtStr& line) {
    messageText = orEmpty(line) + "\n" + orEmpty(messageText);
}

BtExceptionHandler::BtExceptionHandler(const BtExceptionHandler& other)
    : newest(other.newest ? std::make_unique<Message>(*other.newest) : nullptr) {}

BtExceptionHandler& BtExceptionHandler::operator=(const BtExceptionHandler& other) {
    // Without this test a self-assignment would replace the chain by a copy, and pointers taken
    // earlier from top() would dangle.
    if (this != &other)
        newest = other.newest ? std::make_unique<Message>(*other.newest) : nullptr;
    return *this;
}

BtExceptionHandler::~BtExceptionHandler() = default;

void BtExceptionHandler::clear() { newest.reset(); }

void BtExceptionHandler::removeNewest() {
    // The move empties the older slot before the newest message is freed, so just that one message
    // goes and the rest of the chain stays.
    if (newest)
        newest = std::move(newest->older);
}

void BtExceptionHandler::push(bool isWarning, const BtStr& text) {
    // release() empties newest before reset() stores the new message, so reset() frees nothing and
    // the former newest message lives on as the older one.
    newest.reset(new Message(isWarning, text, newest.release()));
}

void BtExceptionHandler::addError(const BtStr& text) { push(false, text); }

void BtExceptionHandler::addWarning(const BtStr& text) { push(true, text); }

void BtExceptionHandler::addMessagesOf(const BtExceptionHandler& other) {
    // Each push lands on top, so the chain is collected first and walked backwards: C, B, A
    // (newest first) is pushed as A, B, C and reads C, B, A again. Collecting first also ends the
    // walk when other is this handler.
    std::vector<const Message*> chain;
    for (const Message* m = other.top(); m != nullptr; m = m->next())
        chain.push_back(m);
    for (auto m = chain.rbegin(); m != chain.rend(); ++m)
        push((*m)->isWarning(), (*m)->text());
}

void BtExceptionHandler::addErrorV(const char* format, va_list args) {
    push(false, formatText(format, args));
}

void BtExceptionHandler::reportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    push(false, formatText(format, args));
    va_end(args);
}

void BtExceptionHandler::reportWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    push(true, formatText(format, args));
    va_end(args);
}

void BtExceptionHandler::appendToTop(const char* format, ...) {
    if (!newest)
        return;
    va_list args;
    va_start(args, format);
    newest->appendLine(formatText(format, args));
    va_end(args);
}

void BtExceptionHandler::prependToTop(const char* format, ...) {
    if (!newest)
        return;
    va_list args;
    va_start(args, format);
    newest->prependLine(formatText(format, args));
    va_end(args);
}

bool BtExceptionHandler::printAndClear(std::ostream& out) {
    if (!newest)
        return false;
    // The kind is read now because clear() frees the message that holds it.
    const bool wasError = newest->isError();
    BtPrintMessageChain(out, newest.get(), kBtTextWrapped);
    clear();
    return wasError;
}

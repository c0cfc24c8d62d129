// BtReport: the report functions over a given handler or the process-wide one.
#include "toolkit/BtReport.h"

#include <cstdarg>
#include <iostream>

void BtAddError(BtExceptionHandler& handler, const BtStr& text) { handler.addError(text); }

void BtAddGlobalError(const BtStr& text) { BtGlobalExceptionHandler.addError(text); }

void BtReportError(BtExceptionHandler& handler, const char* format, ...) {
    va_list args;
    va_start(args, format);
    handler.addErrorV(format, args);
    va_end(args);
}

void BtReportGlobalError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    BtGlobalExceptionHandler.addErrorV(format, args);
    va_end(args);
}

void BtAddWarning(BtExceptionHandler& handler, const BtStr& text) { handler.addWarning(text); }

void BtAddGlobalWarning(const BtStr& text) { BtGlobalExceptionHandler.addWarning(text); }

void BtReportWarning(BtExceptionHandler& handler, const char* format, ...) {
    va_list args;
    va_start(args, format);
    handler.addErrorV(format, args);
    va_end(args);
    // The text was pushed as an error because the formatting goes through addErrorV; this turns
    // that newest message into a warning, so nothing may be pushed between the two calls.
    handler.top()->makeWarning();
}

void BtReportGlobalWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    BtGlobalExceptionHandler.addErrorV(format, args);
    va_end(args);
    BtGlobalExceptionHandler.top()->makeWarning();
}

// The messages are gone after printing, so the result has to be taken from this call: a second one
// straight after it finds none and returns false.
bool BtPrintMessages(BtExceptionHandler& handler) { return handler.printAndClear(std::cerr); }

bool BtPrintGlobalMessages() { return BtPrintMessages(BtGlobalExceptionHandler); }

void BtAddGlobalContextAndPrint(const char* format, ...) {
    // Looked up before anything is pushed, since the context would itself become the newest
    // message and turn a mere warning into an error. With a warning on top, format and its
    // arguments go unused.
    const BtExceptionHandler::Message* newest = BtGlobalExceptionHandler.top();
    if (newest != nullptr && newest->isError()) {
        va_list args;
        va_start(args, format);
        BtGlobalExceptionHandler.addErrorV(format, args);
        va_end(args);
    }
    // Runs in either case, so warnings are printed and cleared too.
    BtPrintGlobalMessages();
}

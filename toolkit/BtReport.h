// BtReport: free functions that push, print and add context to status messages.
#pragma once

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// handler.addError(text).
void BtAddError(BtExceptionHandler& handler, const BtStr& text);
/// BtAddError on BtGlobalExceptionHandler.
void BtAddGlobalError(const BtStr& text);
/// printf-style error pushed on handler; output beyond 1023 characters is cut.
void BtReportError(BtExceptionHandler& handler, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
/// BtReportError on BtGlobalExceptionHandler.
void BtReportGlobalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// handler.addWarning(text).
void BtAddWarning(BtExceptionHandler& handler, const BtStr& text);
/// BtAddWarning on BtGlobalExceptionHandler.
void BtAddGlobalWarning(const BtStr& text);
/// printf-style warning pushed on handler; output beyond 1023 characters is cut.
void BtReportWarning(BtExceptionHandler& handler, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
/// BtReportWarning on BtGlobalExceptionHandler.
void BtReportGlobalWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// handler.printAndClear on the error stream; returns its result (true when the newest message
/// was an error; false when there was none or it was a warning).
bool BtPrintMessages(BtExceptionHandler& handler);
/// BtPrintMessages on BtGlobalExceptionHandler.
bool BtPrintGlobalMessages();
/// When the global handler's newest message is an error, pushes the formatted text as a further
/// error on top (nothing is pushed when the handler is empty or its newest message is a
/// warning); then BtPrintGlobalMessages.
void BtAddGlobalContextAndPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

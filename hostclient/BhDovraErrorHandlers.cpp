// BhDovraErrorHandlers: where the protocol's JSON readers send their errors and warnings.
#include "hostclient/BhDovraErrorHandlers.h"

#include <iostream>

namespace BhDovraProtocol {

namespace {

// Routes the JSON reader's errors and warnings to a protocol handler, or drops them.
// RelayErrorMessage appends the parser's offset from its start, so a cursor 5 past it gives " at
// position 5", while FlagErrorHandler keeps only the fact that an error occurred.
std::string withPosition(const BtJSonParser& parser, const std::string& message) {
    return message + " at position " + std::to_string(parser.cursor - parser.start);
}

}  // namespace

FlagErrorHandler::FlagErrorHandler(bool* flag) : flag(flag) {}

// Nothing here clears the flag, so its owner must set it to false before reading.
void FlagErrorHandler::error(const std::string&) { *flag = true; }

void FlagErrorHandler::warning(const std::string& message) { std::cerr << message << "\n"; }

void IgnoreJSONParsingErrorHandler::error(BtJSonParser&, const std::string&) {}

void IgnoreJSONParsingErrorHandler::warning(BtJSonParser&, const std::string&) {}

RelayErrorMessage::RelayErrorMessage(BhDovraProtocol::ErrorHandler& handler) : handler(&handler) {}

void RelayErrorMessage::error(BtJSonParser& parser, const std::string& message) {
    handler->error(withPosition(parser, message));
}

void RelayErrorMessage::warning(BtJSonParser& parser, const std::string& message) {
    handler->warning(withPosition(parser, message));
}

}  // namespace BhDovraProtocol

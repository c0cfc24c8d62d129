// BhDovraErrorHandlers: where the protocol's JSON readers send their errors and warnings.
#pragma once

#include <string>

#include "toolkit/BtJSonParser.h"

namespace BhDovraProtocol {

/// Receives the errors and warnings of a protocol reader, positions already appended.
class ErrorHandler {
public:
    virtual void error(const std::string& message) = 0;
    virtual void warning(const std::string& message) = 0;

protected:
    ~ErrorHandler() = default;
};

/// error sets the flag it points to (not owned); warning writes the message and "\n" to the
/// error stream.
class FlagErrorHandler final : public ErrorHandler {
public:
    explicit FlagErrorHandler(bool* flag);
    void error(const std::string& message) override;
    void warning(const std::string& message) override;

private:
    bool* flag;
};

/// Drops every error and warning of the JSON reader.
class IgnoreJSONParsingErrorHandler final : public BtJSonParser::ErrorHandler {
public:
    void error(BtJSonParser& parser, const std::string& message) override;
    void warning(BtJSonParser& parser, const std::string& message) override;
};

/// Passes every error and warning of the JSON reader on to the same operation of a protocol
/// handler (not owned), with " at position <cursor - start>" appended.
class RelayErrorMessage final : public BtJSonParser::ErrorHandler {
public:
    explicit RelayErrorMessage(BhDovraProtocol::ErrorHandler& handler);
    void error(BtJSonParser& parser, const std::string& message) override;
    void warning(BtJSonParser& parser, const std::string& message) override;

private:
    BhDovraProtocol::ErrorHandler* handler;
};

}  // namespace BhDovraProtocol

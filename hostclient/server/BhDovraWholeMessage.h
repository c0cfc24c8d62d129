// BhDovraWholeMessage: reads a client's message text as exactly one JSON value.
#pragma once

#include "toolkit/BtJSonValue.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// Reads text as one value followed by nothing but white space; the reader's messages are
/// dropped. False for a null text, text that is not JSON, and a value followed by anything else
/// (a NUL byte included).
bool parseWholeMessage(const BtStr& text, BtJSonValue& value);

/// Element i of an array value; null when value is no array or has no element i.
const BtJSonValue* arrayElement(const BtJSonValue& value, int i);

}  // namespace BhDovraProtocol

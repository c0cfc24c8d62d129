// BhDovraReplies: the classification of a host's replies and the parsers of its result replies.
#include "hostclient/BhDovraReplies.h"

#include <string>

#include "hostclient/BhDovraCameraCount.h"
#include "hostclient/BhDovraCameraSettingsReader.h"
#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraErrorHandlers.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraNumbers.h"
#include "hostclient/BhDovraWire.h"
#include "toolkit/BtJSonParser.h"
#include "toolkit/BtOSStream.h"
#include "toolkit/BtReport.h"

namespace BhDovraProtocol {

// Each name quoted and followed by a comma, and room for the command around them.
static_assert(1024LL + kMaxCamerasPerHost * (kMaxFoundNameBytes + 3LL) <= kMaxMessageBytes,
              "a host's found names fit the one command that sends them back");

namespace {

// The parsed reply when it is an array whose first element is a string; null otherwise. The
// pointed-to array lives in value.
const BtDArray<BtJSonValue>* taggedArray(const BtStr& reply, BtJSonValue& value) {
    if (!parseMessageValue(reply, value) || value.type != BtJSonValue::Array)
        return nullptr;
    const BtDArray<BtJSonValue>* items = value.array;
    // Callers may read the first element's string without further tests, but must check the size
    // themselves before touching the second.
    if (items->size < 1 || (*items)[0].type != BtJSonValue::String)
        return nullptr;
    return items;
}

// text held to kMaxErrorReasonBytes.
BtStr boundedReason(const std::string& text) {
    if (text.size() <= size_t(kMaxErrorReasonBytes))
        return BtStr(text.c_str());
    const size_t kEllipsisBytes = 3;
    // Leaves room for the dots, so the result stays within the limit: 300 - 3 = 297 bytes are kept
    // at first. text[kept] is the first byte dropped; if it is a continuation byte, the cut has
    // split a character. With a three-byte character at bytes 296 to 298, kept goes back to 296
    // and the result is 299 bytes long.
    size_t kept = size_t(kMaxErrorReasonBytes) - kEllipsisBytes;
    // A UTF-8 character has at most three continuation bytes.
    for (int back = 0; back < 3 && kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0u) == 0x80u; ++back)
        --kept;
    return BtStr(text.substr(0, kept).c_str()) + "...";
}

// Whether reply is exactly the error reply with reason, as the server half writes it.
bool isErrorReply(const BtStr& reply, const char* reason) { return !reply.isNull() && reply == errorReply(reason); }

}  // namespace

bool isOkReply(const BtStr& reply) { return !reply.isNull() && reply == okReply(); }

bool isUnsupportedReply(const BtStr& reply) { return isErrorReply(reply, kUnsupportedReason); }

bool isBadCommandReply(const BtStr& reply) { return isErrorReply(reply, kBadCommandReason); }

bool isUnrecognisedCommandReply(const BtStr& reply) { return isErrorReply(reply, kUnknownCommandReason); }

bool checkOkReply(const BtStr& reply, BtExceptionHandler& status) {
    if (reply.isNull()) {
        BtAddError(status, "No response");
        return false;
    }
    if (isOkReply(reply))
        return true;
    // Tested before the general error reply, which these three also are; otherwise the status
    // would show the bare protocol word, such as unsupported.
    if (isUnsupportedReply(reply) || isBadCommandReply(reply) || isUnrecognisedCommandReply(reply)) {
        BtAddError(status, "Not supported.");
        return false;
    }
    // Null here means that the reply is not an error reply with a string reason. The reason is the
    // host's own text, so it goes through printable before it reaches the status.
    const BtStr reason = errorReplyText(reply);
    BtAddError(status, reason.isNull() ? BtStr("Unknown response") : reason.printable(kMaxErrorReasonBytes));
    return false;
}

bool parseMessageValue(const BtStr& text, BtJSonValue& value) {
    // The false return is the only sign of a failed parse; callers treat it as a reply of another
    // form.
    IgnoreJSONParsingErrorHandler ignore;
    BtJSonParser parser(text.cStr(), ignore);
    return BtParseJSonValue(parser, value);
}

BtStr valueText(const BtJSonValue& value) {
    BtOSStream out;
    // Takes the writer's error so that it goes no further; the caller learns of it only through
    // the null text, and whatever was already written to out is dropped.
    BtExceptionHandler refusal;
    if (!BtWriteJSonValue(out, value, refusal))
        return BtStr();
    return out.text();
}

BtStr errorReplyText(const BtStr& reply) {
    BtJSonValue value;
    const BtDArray<BtJSonValue>* items = taggedArray(reply, value);
    // taggedArray vouches only for the first element, so the size is tested before the second is
    // read.
    if (items == nullptr || items->size < 2 || *(*items)[0].string != kErrorReplyWord ||
        (*items)[1].type != BtJSonValue::String)
        return BtStr();
    return boundedReason(*(*items)[1].string);
}

BtNullable<BtDArray<int> > parseThresholdsReply(const BtStr& reply) {
    BtJSonValue value;
    const BtDArray<BtJSonValue>* items = taggedArray(reply, value);
    if (items == nullptr || items->size < 2 || *(*items)[0].string != kResultReplyWord ||
        (*items)[1].type != BtJSonValue::Array)
        return BtNullable<BtDArray<int> >();
    const BtDArray<BtJSonValue>& numbers = *(*items)[1].array;
    BtDArray<int> thresholds;
    for (int i = 0; i < numbers.size; ++i) {
        // Skipping closes the gap, so a position in the result need not match the position in the
        // reply: [10,"x",20.9] gives 10 and 20.
        if (numbers[i].type != BtJSonValue::Number)
            continue;
        int threshold = 0;
        // A number that does not convert voids the whole reply; leaving it out would silently
        // shift the thresholds after it.
        if (!truncatedInt(numbers[i].number, threshold))
            return BtNullable<BtDArray<int> >();
        thresholds.append(threshold);
    }
    return BtNullable<BtDArray<int> >(thresholds);
}

BtNullable<FinderReply> parseFinderReply(const BtStr& reply) {
    BtJSonValue value;
    const BtDArray<BtJSonValue>* items = taggedArray(reply, value);
    if (items == nullptr)
        return BtNullable<FinderReply>();
    const std::string& kind = *(*items)[0].string;
    FinderReply parsed;
    // A fresh FinderReply already means a search still running with no names, and what follows the
    // word is not looked at.
    if (kind == kStatusReplyWord)
        return BtNullable<FinderReply>(parsed);
    if (kind != kResultReplyWord)
        return BtNullable<FinderReply>();
    // Set before the list is examined, so a result whose second element is absent or not an array
    // still ends the search, with no names.
    parsed.final = true;
    if (items->size < 2 || (*items)[1].type != BtJSonValue::Array)
        return BtNullable<FinderReply>(parsed);
    const BtDArray<BtJSonValue>& found = *(*items)[1].array;
    // The limit counts names taken, not elements passed, so elements that are not strings use up
    // none of it. Once it is reached the rest is not examined, and an overlong name there does no
    // harm to the reply.
    for (int i = 0; i < found.size && parsed.names.size < kMaxCamerasPerHost; ++i) {
        if (found[i].type != BtJSonValue::String)
            continue;
        const std::string& name = *found[i].string;
        // Refused, not shortened, because a cut name sent back to the host would no longer be the
        // name it gave. The bound also keeps the conversion of the size to int below in range.
        if (name.size() > size_t(kMaxFoundNameBytes))
            return BtNullable<FinderReply>();
        parsed.names.append(BtStr(name.c_str(), int(name.size())));
    }
    return BtNullable<FinderReply>(parsed);
}

BtNullable<BtDArray<BtStr> > stringsOfArray(const BtJSonValue& value) {
    if (value.type != BtJSonValue::Array)
        return BtNullable<BtDArray<BtStr> >();
    BtDArray<BtStr> strings;
    // An array without strings gives an empty list, which stays distinct from the null given for a
    // value that is no array.
    for (int i = 0; i < value.array->size; ++i) {
        const BtJSonValue& element = (*value.array)[i];
        if (element.type == BtJSonValue::String)
            strings.append(BtStr(element.string->c_str()));
    }
    return BtNullable<BtDArray<BtStr> >(strings);
}

}  // namespace BhDovraProtocol

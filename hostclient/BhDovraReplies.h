// BhDovraReplies: the classification of a host's replies and the parsers of its result replies.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtJSonValue.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// A parsed reply to a camera search.
struct FinderReply {
    /// False while the search is still running.
    bool final = false;
    /// The cameras found, in the host's order.
    BtDArray<BtStr> names;
};

/// Whole-text tests, byte for byte; a null reply matches none of them.
/// "ok" with its double quotes.
bool isOkReply(const BtStr& reply);
/// ["error","unsupported"].
bool isUnsupportedReply(const BtStr& reply);
/// ["error","bad_command"].
bool isBadCommandReply(const BtStr& reply);
/// ["error","unknown_command"].
bool isUnrecognisedCommandReply(const BtStr& reply);

/// Classifies reply, in this order: null pushes "No response" (false); "ok" is true; the
/// unsupported, bad-command and unknown-command replies push "Not supported." (false); an error
/// reply with a string reason pushes the reason (false); anything else pushes "Unknown response"
/// (false). Replies are compared as whole texts, so a blank inside the brackets makes a reply reach
/// the reason test.
bool checkOkReply(const BtStr& reply, BtExceptionHandler& status);

/// Reads the value at the front of text into value, the reader's messages dropped; false when
/// text (null counts as "") does not begin with a JSON value.
bool parseMessageValue(const BtStr& text, BtJSonValue& value);
/// value written without blanks; null when the value cannot be written in the dialect (a string
/// holding a double quote, a number the reader cannot take back).
BtStr valueText(const BtJSonValue& value);
/// The most bytes of a host's error reason that reach a status: a longer reason is cut to its
/// first kMaxErrorReasonBytes - 3 bytes, back to the start of a UTF-8 character split there, and
/// "..." is put after it, so that a host cannot fill a dialog with up to a whole message.
constexpr int kMaxErrorReasonBytes = 300;
/// For an array whose first element is the string "error" and whose second is a string: that
/// second string, held to kMaxErrorReasonBytes; otherwise null.
BtStr errorReplyText(const BtStr& reply);
/// For ["result",[...]]: the numbers of the inner array in order, each truncated toward zero,
/// other elements left out. Null for any other reply, and when a number is not finite or does not
/// fit an int once truncated.
BtNullable<BtDArray<int> > parseThresholdsReply(const BtStr& reply);
/// The longest camera name a search reply may hold. The names go back to their host whole, all
/// of a host's in one command: kMaxCamerasPerHost names of this size fill half a message.
constexpr int kMaxFoundNameBytes = 8192;
/// ["status",...] gives {false, no names}; ["result"] {true, no names}; ["result",[...]] {true, the
/// strings of the inner array in order, each whole, the first kMaxCamerasPerHost of them}; a name
/// among those longer than kMaxFoundNameBytes makes the reply null, as one that cannot be read.
/// Anything else, error replies included, gives null.
BtNullable<FinderReply> parseFinderReply(const BtStr& reply);
/// For an array: its string elements in order, other elements left out; otherwise null.
BtNullable<BtDArray<BtStr> > stringsOfArray(const BtJSonValue& value);

}  // namespace BhDovraProtocol

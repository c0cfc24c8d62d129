// BtMessageChain: the printed layout of a chain of status messages.
#pragma once

#include <iosfwd>

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Text mode of BtPrintMessageChain: each text word-wrapped at 70 columns (tab stops every 8).
constexpr int kBtTextWrapped = 0;
/// Text mode of BtPrintMessageChain: each text used unchanged.
constexpr int kBtTextAsIs = 1;

/// Prints the chain starting at newest: two line feeds, "ERROR: " or "WARNING: " (by the newest
/// message's kind) and the newest text, a line feed; then every older message, newest to oldest,
/// indented by the label's width and followed by a line feed; then one more line feed. Inside
/// every text each line feed is followed by the label's width in blanks, so continuation lines
/// line up under the text after the label. mode is kBtTextWrapped or kBtTextAsIs. A null
/// message text prints as ""; a null newest prints nothing. Returns out.
std::ostream& BtPrintMessageChain(std::ostream& out, const BtExceptionHandler::Message* newest,
                                  int mode);

/// The wrapped layout of BtPrintMessageChain for the chain starting at newest, assigned to out
/// ("" for a null newest); the chain is not changed.
void BtFormatMessages(BtStr& out, const BtExceptionHandler::Message* newest);

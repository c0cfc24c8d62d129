// BwShortCutBlocking: the switches that withdraw short-cut keys, e.g. while a text field has the
// keyboard focus and would otherwise lose typed characters to them.
#pragma once

#include "toolkit/BtDArray.h"
#include "widgets/BwWidgetShortCut.h"

/// The process-wide blocking switches, all off at start-up.
struct BwShortCutBlockSwitches {
    bool suspendAll = false;
    /// Keys without Shift, Control and Alt.
    bool plain = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
    /// Editing keys and what an integer field takes (digits, signs, keypad digits).
    bool intField = false;
    /// Editing keys and what a float field takes (as an integer field, and ".", "E", keypad ".").
    bool floatField = false;
    /// Editing keys and what a timecode field takes (digits, ":", ";", keypad digits).
    bool timecodeField = false;
};

/// The switches in force.
BwShortCutBlockSwitches& BwShortCutBlocking();

/// Whether the switches withdraw the function's key: suspend-all; a plain key under block-plain;
/// Shift under block-Shift or Alt under block-Alt; an editing or field key under the switch of
/// that field (a key that the field would take, given its modifiers); Control under
/// block-Control. A function without key is blocked only by suspend-all.
bool BwShortCutIsBlocked(const BwWidgetShortCut& shortCut);
/// For each registered function in order, whether its key is blocked now.
BtDArray<bool> BwShortCutBlockedStates();

/// Set the switches; nothing is applied.
void BwBlockModifierShortCuts(bool alt, bool control, bool shift);
void BwBlockPlainShortCuts(bool on);
void BwBlockIntFieldShortCuts(bool on);
void BwBlockFloatFieldShortCuts(bool on);
void BwBlockTimecodeFieldShortCuts(bool on);

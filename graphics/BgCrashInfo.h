// BgCrashInfo: the process-wide crash-information stack of the graphics code.
#pragma once

#include "toolkit/BtCrashInfoStack.h"

/// The one stack for the process, empty when first used. Risky driver calls push an entry that
/// says what they are doing and pop it when they return.
BtCrashInfoStack& BgCrashInfo();

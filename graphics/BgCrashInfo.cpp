// BgCrashInfo: the process-wide crash-information stack of the graphics code.
#include "graphics/BgCrashInfo.h"

BtCrashInfoStack& BgCrashInfo() {
    static BtCrashInfoStack stack;
    return stack;
}

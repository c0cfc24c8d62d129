// BtLocalTimeNow: the local time now as a broken-down time.
#include "toolkit/BtLocalTime.h"

bool BtLocalTimeNow(std::tm& out) {
    const std::time_t now = std::time(nullptr);
    if (localtime_r(&now, &out) != nullptr)
        return true;
    out = std::tm{};
    return false;
}

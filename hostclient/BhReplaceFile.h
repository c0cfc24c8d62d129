// BhReplaceFile: the former name of BtReplaceFile, kept for callers not yet moved to it.
#pragma once

#include <string>

#include "toolkit/BtReplaceFile.h"

using BhReplaceResult = BtReplaceResult;

inline BhReplaceResult BhReplaceFile(const BtStr& path, const std::string& contents) {
    return BtReplaceFile(path, contents);
}

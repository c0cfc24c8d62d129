// BtCompressedName: the compressed-file name variants of a path (".gz", ".Z", ".jpeg").
#pragma once

#include <cstdint>

#include "toolkit/BtStr.h"

/// The path without a trailing ".gz" (suffix ".gz") or else ".Z" (suffix ".Z"); otherwise the
/// path unchanged with a null suffix. A path of fewer than 3 characters is returned unchanged and
/// leaves suffix as it was. suffix may be null.
BtStr BtStripCompressionSuffix(const BtStr& path, BtStr* suffix = nullptr);

/// True when the name ends in ".Z" (at least 3 characters long), ".gz" (at least 4) or ".jpeg"
/// (at least 6), tried in this order; suffix (may be null) then gets "Z", "gz" or "jpeg".
bool BtKnownSuffix(const BtStr& name, BtStr* suffix = nullptr);

/// The path when it exists; else the path with ".gz" appended when that exists; else with ".Z"
/// appended when that exists; else the path.
BtStr BtExistingVariant(const BtStr& path);

/// BtFileModTime of the path, with tryVariants of BtExistingVariant of it; 0 for a null path.
int64_t BtFileModTime(const char* path, bool tryVariants);

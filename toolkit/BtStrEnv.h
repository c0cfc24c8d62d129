// BtStrEnv: expanded and contracted copies of texts holding "$NAME" references.
#pragma once

#include "toolkit/BtStr.h"

class BtAbstractEnv;

/// A copy expanded as by BtStr::expandEnv (trailing slashes of values kept).
BtStr BtExpandEnv(const BtStr& text, BtAbstractEnv& env);
BtStr BtExpandEnv(const BtStr& text);
/// A copy expanded as by BtStr::expandEnvPath (the values' trailing slashes trimmed).
BtStr BtExpandEnvPath(const BtStr& text, BtAbstractEnv& env);
BtStr BtExpandEnvPath(const BtStr& text);

/// A copy contracted as by BtStr::contractEnv; contracted (may be null) receives whether a
/// contraction took place.
BtStr BtContractEnv(const BtStr& text, const BtStr& variableName, BtAbstractEnv& env, bool* contracted = nullptr);
BtStr BtContractEnv(const BtStr& text, const BtStr& variableName, bool* contracted = nullptr);

// BtRemoveTree and BtFindFiles: removing a directory tree and searching one for matching names.
#pragma once

#include <vector>

#include "toolkit/BtArray.h"
#include "toolkit/BtStr.h"

class BtStrMatcher;

/// What BtFindFiles reports: kFindFiles (every match that is not a directory), kFindAll, or
/// kFindDirectories.
constexpr int kBtFindFiles = 0;
constexpr int kBtFindAll = 1;
constexpr int kBtFindDirectories = 2;

/// Removes the directory and everything in it; path must itself be a directory, not a symbolic
/// link to one. Subdirectories (links not followed) go first, then every other entry, symbolic
/// links included, is unlinked (a link's target is never touched), then the directory itself.
/// The first failure ends the removal with false.
bool BtRemoveTree(const char* path);

/// The full paths of the entries under start, at any depth, whose names the case-sensitive
/// wildcard pattern accepts, of the kinds mode asks for, in listing order; the matches inside a
/// directory come before the directory itself, and symbolic links to directories are not entered.
/// Empty when start is no existing directory (links followed).
BtArray<BtStr> BtFindFiles(const char* start, const char* pattern, int mode);

/// Appends to result the matches of BtFindFiles under directory.
void BtFindFilesRecursive(std::vector<BtStr>& result, const BtStr& directory, const BtStrMatcher& matcher, int mode);

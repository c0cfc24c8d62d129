// BtPath: path texts: last component, directory part, joining, splitting and absolute paths.
#pragma once

#include "toolkit/BtStr.h"

class BtExceptionHandler;

/// The last component. A null or empty text gives the null string. One trailing "/" (or, when the
/// text does not end in "/", one trailing "\") is ignored; the result is the part after the last
/// "/", else after the last "\"; a text without either (after that) is returned unchanged, so "c/"
/// gives "c/" and "/" gives "/".
BtStr BtBaseName(const BtStr& text);

/// The directory part: the part before the last "/" (else the last "\"), after ignoring one
/// trailing separator as BtBaseName does; "/" when that separator is the first character. Null
/// for a null or empty text, for "/" and for a text without a separator.
BtStr BtDirName(const BtStr& text);

/// first, then "/" unless first ends in "/", then second: "/a/"+"b" and "/a"+"b" give "/a/b",
/// "/a"+"/b" gives "/a//b", ""+"b" gives "/b". A null part counts as "".
BtStr BtJoinPath(const BtStr& first, const BtStr& second);

/// BtJoinPath of directory and baseName + "." + extension.
BtStr BtJoinPathExt(const BtStr& directory, const BtStr& baseName, const BtStr& extension);

/// Splits a path; every output given is first made null. directory gets BtDirName(path). The rest
/// is the path after the directory, less one leading "/": when it holds a ".", baseName is the
/// part before its last "." and extension the part after it (".x" gives "" and "x"); otherwise
/// baseName is the rest when that is not empty and extension stays null.
void BtSplitPath(const BtStr& path, BtStr* directory, BtStr* baseName, BtStr* extension);

/// True when the text begins with "/".
bool BtIsAbsolutePath(const BtStr& path);

/// The current working directory (at most 4095 characters). When it cannot be determined, or does
/// not begin with "/" (a deleted directory), "Could not get absolute path of current working
/// directory.\n" is pushed on handler and the result is null; without a handler the same text goes
/// to the error stream and the process exits with status 1.
BtStr BtCwdPath(BtExceptionHandler* handler = nullptr);

/// The absolute form of path, normalised as text (symbolic links are not followed): empty and "."
/// components vanish, ".." removes the component before it, so "/a//b/" gives "/a/b". A ".." above
/// the root makes the result null, and a component after that starts again from "/" ("/../x"
/// gives "/x"). A relative path is taken from base, which must begin with "/"; without a base the
/// current working directory is used. When that cannot be determined, the reasons and "Unable to
/// determine absolute path for \"<path>\"." are pushed on handler (or, when it is null, on
/// BtGlobalExceptionHandler) and the result is null; the process never ends here.
BtStr BtAbsolutePathFrom(const char* path, const char* base, BtExceptionHandler* handler);

/// BtAbsolutePathFrom(path, no base, no handler): failures leave their reasons on
/// BtGlobalExceptionHandler and give null.
BtStr BtAbsolutePath(const char* path);

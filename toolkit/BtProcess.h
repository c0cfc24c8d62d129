// BtProcess: environment values as BtStr, the machine's and the user's names, and the PATH search.
#pragma once

#include "toolkit/BtStr.h"

/// out = the variable's value read through a temporary BtSystemEnv; the null string when the
/// variable is not defined ("" when it is defined as "").
void BtEnvValue(BtStr& out, const char* name);

/// As BtEnvValue, except that an undefined variable writes "Environment variable '<name>' not
/// defined.\n" to the error stream and ends the process with exit status 1.
void BtRequiredEnvValue(BtStr& out, const char* name);

/// out = this machine's name from gethostname, read into a zero-filled buffer of 80 bytes (at most
/// 79 characters kept); "" when gethostname fails.
void BtHostName(BtStr& out);

/// The effective user's entry (getpwuid of geteuid): false when there is none; otherwise the
/// login name goes to *login and the whole GECOS field to *fullName ("" when the entry has none),
/// each when given (either may be null), and the result is true.
bool BtUserNames(BtStr* login, BtStr* fullName);

/// Searches the entries of PATH in order (empty entries skipped) for name: an entry, "/" unless it
/// already ends in one, and name. The first candidate that exists, is executable and is no
/// directory goes to *path (when path is not null) and the result is true; false when PATH is not
/// defined or no entry holds such a file.
bool BtFindInPath(const char* name, BtStr* path);

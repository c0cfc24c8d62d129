// BtUsePosixLocale: the one-time switch of the process to the "POSIX" locale, and the UTF-8
// character type that names from outside are read in.
#pragma once

/// Acts on its first call only; later calls do nothing. When LANG is not defined it writes
/// "LANG environment variable is not defined!\n" to the standard error stream. When LANG is
/// defined and its first 31 characters hold something before their first ".", the process
/// switches to the "POSIX" locale for every category but the character type (LC_CTYPE), which
/// keeps what it was, and, when that succeeds, LANG is set to the locale name the switch reports.
/// Otherwise (LANG "" or beginning with ".") nothing changes.
void BtUsePosixLocale();

/// Sets the character type (LC_CTYPE) of the process to the first UTF-8 locale of "C.UTF-8",
/// "C.utf8" and "en_US.UTF-8" that the system has, leaving every other category, so that texts
/// are UTF-8 while numbers keep the POSIX rules. Returns false, and changes nothing, when it has
/// none of them.
bool BtUseUtf8CharacterType();

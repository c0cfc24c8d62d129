// BtUsePosixLocale: the one-time switch of the process to the "POSIX" locale.
#pragma once

/// Acts on its first call only; later calls do nothing. When LANG is not defined it writes
/// "LANG environment variable is not defined!\n" to the standard error stream. When LANG is
/// defined and its first 31 characters hold something before their first ".", the process
/// switches to the "POSIX" locale for all categories and, when that succeeds, LANG is set to the
/// locale name the switch reports. Otherwise (LANG "" or beginning with ".") nothing changes.
void BtUsePosixLocale();

// BtUsePosixLocale: the one-time switch of the process to the "POSIX" locale.
#include "toolkit/BtPosixLocale.h"

#include "toolkit/BtEnvVars.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Only this much of LANG is looked at.
constexpr size_t kLangPrefixChars = 31;

bool posixLocaleDone = false;

} // namespace

void BtUsePosixLocale() {
    if (posixLocaleDone)
        return;
    posixLocaleDone = true;
    char* lang = BtGetEnvCopy("LANG");
    if (lang == nullptr) {
        fputs("LANG environment variable is not defined!\n", stderr);
        return;
    }
    char language[kLangPrefixChars + 1];
    strncpy(language, lang, kLangPrefixChars);
    language[kLangPrefixChars] = '\0';
    free(lang);
    if (char* dot = strchr(language, '.'))
        *dot = '\0';
    if (language[0] == '\0')
        return;
    if (const char* reported = setlocale(LC_ALL, "POSIX"))
        BtSetEnv("LANG", reported);
}

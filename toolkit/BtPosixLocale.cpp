// BtUsePosixLocale: the one-time switch of the process to the "POSIX" locale, and the UTF-8
// character type.
#include "toolkit/BtPosixLocale.h"

#include "toolkit/BtEnvVars.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Only this much of LANG is looked at.
constexpr size_t kLangPrefixChars = 31;

bool posixLocaleDone = false;

const char* const kUtf8Locales[] = {"C.UTF-8", "C.utf8", "en_US.UTF-8"};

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
    // Names from hosts and files stay readable while collation and numbers follow POSIX.
    const std::string characterType = setlocale(LC_CTYPE, nullptr);
    if (const char* reported = setlocale(LC_ALL, "POSIX")) {
        BtSetEnv("LANG", reported);
        setlocale(LC_CTYPE, characterType.c_str());
    }
}

bool BtUseUtf8CharacterType() {
    for (const char* name : kUtf8Locales) {
        if (setlocale(LC_CTYPE, name) != nullptr)
            return true;
    }
    return false;
}

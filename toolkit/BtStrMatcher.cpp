// BtStrMatcher: matches names against a wildcard pattern or an extended regular expression.
#include "toolkit/BtStrMatcher.h"

#include <cstdlib>
#include <initializer_list>

#include "toolkit/BtArray.h"

BtStrMatcher::BtStrMatcher() : compiled(nullptr) {}

BtStrMatcher::~BtStrMatcher() { freeCompiled(); }

bool BtStrMatcher::matches(const char* name) const {
    if (compiled == nullptr || name == nullptr) {
        return false;
    }
    return regexec(compiled, name, 0, nullptr, 0) != REG_NOMATCH;
}

void BtStrMatcher::setPattern(const char* text, bool wildcard, bool ignoreCase) {
    pattern = wildcard ? wildcardToRegex(text) : BtStr(text);
    freeCompiled();
    if (pattern.isNull()) {
        return;
    }
    regex_t* expression = static_cast<regex_t*>(std::malloc(sizeof(regex_t)));
    if (expression == nullptr) {
        BtArrayAllocFailure(1, sizeof(regex_t));
    }
    const int flags = REG_EXTENDED | REG_NOSUB | (ignoreCase ? REG_ICASE : 0);
    if (regcomp(expression, pattern.cStr(), flags) != 0) {
        std::free(expression);
        return;
    }
    compiled = expression;
}

BtStr BtStrMatcher::wildcardToRegex(const BtStr& wildcard) {
    if (wildcard.isNull()) {
        return BtStr();
    }
    // The order matters: the dots of steps "*" and "?" and the anchors put in for "|" must not
    // be escaped again.
    static const char* const kSteps[][2] = {{".", "\\."}, {"+", "\\+"}, {"$", "\\$"}, {"^", "\\^"},
                                            {"*", ".*"},  {"?", "."},   {"(", "\\("}, {")", "\\)"},
                                            {"|", "$|^"}};
    BtStr regex = wildcard;
    for (const auto& step : kSteps) {
        regex.replaceAll(step[0], step[1]);
    }
    return "^" + regex + "$";
}

void BtStrMatcher::freeCompiled() {
    if (compiled != nullptr) {
        regfree(compiled);
        std::free(compiled);
        compiled = nullptr;
    }
}

BtStr& BtEscapeRegex(BtStr& text) {
    if (text.isNull()) {
        return text;
    }
    // The backslash goes first, so that the ones put in afterwards stay single.
    for (const char* special : {"\\", ".", "+", "$", "^", "*", "?", "(", ")", "{", "[", "|"}) {
        text.replaceAll(special, (BtStr("\\") + special).cStr());
    }
    return text;
}

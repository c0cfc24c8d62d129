// Fuzz target: "$NAME" expansion and contraction of texts through variables taken from the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "toolkit/BtAbstractEnv.h"
#include "toolkit/BtStr.h"

namespace {

// Inputs beyond this length add nothing but time.
constexpr size_t kMaxInputBytes = 2048;

class InputEnv : public BtAbstractEnv {
public:
    char* get(const char* name) override {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : strdup(it->second.c_str());
    }
    void set(const char* name, const char* value) override { variables[name] = value; }
    void unset(const char* name) override { variables.erase(name); }

    std::map<std::string, std::string> variables;
};

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "expansion invariant broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

// Input: "NAME=value" lines, a NUL, then the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInputBytes) {
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string definitions = input.substr(0, split);
    std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
    text = text.substr(0, text.find('\0'));

    InputEnv env;
    size_t longestValue = 0;
    size_t start = 0;
    while (start <= definitions.size()) {
        const size_t end = std::min(definitions.find('\n', start), definitions.size());
        const std::string line = definitions.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            const std::string value = line.substr(equals + 1);
            env.set(line.substr(0, equals).c_str(), value.c_str());
            longestValue = std::max(longestValue, value.size());
        }
        start = end + 1;
    }

    for (const bool trim : {false, true}) {
        BtStr expanded(text.c_str());
        expanded.expandEnv(trim, env);
        // Every "$" is replaced at most once, by at most the longest value.
        require(static_cast<size_t>(expanded.length()) <= text.size() * (longestValue + 1), "expansion is bounded");
    }
    for (const auto& variable : env.variables) {
        BtStr contracted(text.c_str());
        if (contracted.contractEnv(variable.first.c_str(), env)) {
            const std::string reference = "$" + variable.first;
            require(std::strncmp(contracted.cStr(), reference.c_str(), reference.size()) == 0,
                    "a contraction begins with the reference");
            const char after = contracted.cStr()[reference.size()];
            // A name that itself ends in "/" is joined to the rest without another one.
            require(after == '\0' || after == '/' || reference.back() == '/', "the reference ends at a slash");
        }
    }
    return 0;
}

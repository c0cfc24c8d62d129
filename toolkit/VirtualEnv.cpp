// VirtualEnv: an environment in which ORVIK_DATA_DIR and ORVIK_DIR name the directories in use.
#include "toolkit/VirtualEnv.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/BtArray.h"
#include "toolkit/BtDirSettings.h"
#include "toolkit/BtDirVariables.h"
#include "toolkit/BtDirs.h"

namespace {

// A malloc'ed copy of the directory without one trailing "/".
char* copyWithoutSlash(const BtStr& directory) {
    size_t length = static_cast<size_t>(directory.length());
    // Only one slash goes, so "/data//" becomes "/data/" and "/" becomes the empty string. The
    // length test keeps an empty directory from being indexed at -1.
    if (length > 0 && directory.cStr()[length - 1] == '/') {
        --length;
    }
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) {
        BtArrayAllocFailure(static_cast<int>(length + 1), 1);
    }
    std::memcpy(copy, directory.cStr(), length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

// Keeps only the pointer, so the settings must outlive this object.
VirtualEnv::VirtualEnv(BtDirSettings* settings) : settings(settings) {}

char* VirtualEnv::get(const char* name) {
    // A null name matches neither variable and is passed on to the settings' environment. Both
    // directories are asked for again on each call, so the answer follows the settings.
    if (name != nullptr && std::strcmp(name, BtOrvikDataDirVariableName()) == 0) {
        return copyWithoutSlash(BtDataDir(*settings));
    }
    if (name != nullptr && std::strcmp(name, BtOrvikDirVariableName()) == 0) {
        return copyWithoutSlash(BtAppBaseDir(*settings));
    }
    return settings->env->get(name);
}

void VirtualEnv::set(const char*, const char*) {}

void VirtualEnv::unset(const char*) {}

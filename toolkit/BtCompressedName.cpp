// BtCompressedName: the compressed-file name variants of a path (".gz", ".Z", ".jpeg").
#include "toolkit/BtCompressedName.h"

#include <initializer_list>

#include "toolkit/BtFileInfo.h"

namespace {

// True when name ends in suffix and is at least minimumLength characters long.
bool endsWithAtLeast(const BtStr& name, const char* suffix, int minimumLength) {
    return name.length() >= minimumLength && name.endsWith(suffix);
}

}  // namespace

// The suffix is reported with its dot, and suffix may be null. "a.gz" gives "a" and ".gz".
BtStr BtStripCompressionSuffix(const BtStr& path, BtStr* suffix) {
    // This exit comes before suffix is touched, so *suffix keeps its former value. A bare ".Z" is
    // returned whole here, whereas ".gz" has three characters and strips to an empty text.
    if (path.length() < 3) {
        return path;
    }
    if (path.endsWith(".gz")) {
        if (suffix != nullptr) {
            *suffix = ".gz";
        }
        return path.dropRight(3);
    }
    if (path.endsWith(".Z")) {
        if (suffix != nullptr) {
            *suffix = ".Z";
        }
        return path.dropRight(2);
    }
    if (suffix != nullptr) {
        suffix->makeNull();
    }
    return path;
}

// The suffix is reported without its dot, and *suffix is left alone when nothing matches.
bool BtKnownSuffix(const BtStr& name, BtStr* suffix) {
    static const struct {
        const char* ending;
        // One more than the length of the ending, so a name needs a character before it: "a.gz"
        // matches, ".gz" does not.
        int minimumLength;
        const char* suffix;
    } kKnown[] = {{".Z", 3, "Z"}, {".gz", 4, "gz"}, {".jpeg", 6, "jpeg"}};
    for (const auto& known : kKnown) {
        if (endsWithAtLeast(name, known.ending, known.minimumLength)) {
            if (suffix != nullptr) {
                *suffix = known.suffix;
            }
            return true;
        }
    }
    return false;
}

BtStr BtExistingVariant(const BtStr& path) {
    if (BtFileExists(path.cStr())) {
        return path;
    }
    // Endings are appended to the whole path, and ".gz" wins when both variants exist.
    for (const char* ending : {".gz", ".Z"}) {
        const BtStr variant = path + ending;
        if (BtFileExists(variant.cStr())) {
            return variant;
        }
    }
    // The path itself comes back when no variant exists, so callers get a usable name either way.
    return path;
}

int64_t BtFileModTime(const char* path, bool tryVariants) {
    if (path == nullptr) {
        return 0;
    }
    // The temporary text from BtExistingVariant lives until the end of the full expression, so its
    // cStr() stays valid during the call.
    return BtFileModTime(tryVariants ? BtExistingVariant(path).cStr() : path);
}

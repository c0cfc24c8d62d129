// A test image-reader plug-in, built as several shared modules that differ by the compile
// definitions below. It reads text files "TPL <width> <height> <hex pixel word> <time stamp>
// [noaccess] [nofill]" and logs its init, release, open and close calls, with its id, to the file
// named by TPL_LOG when that is set.
//   PLUGIN_ID: the id in the log and the last digit of every time stamp it gives.
//   INIT_FAILS, WITHOUT_INIT, WITHOUT_RELEASE, WITHOUT_ERROR_MESSAGE: the faults to show.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef PLUGIN_ID
#define PLUGIN_ID 1
#endif

namespace {

struct TestImage {
    bool open;
    int width;
    int height;
    uint32_t word;
    bool fill;
};

constexpr int kMaxImages = 8;
TestImage images[kMaxImages];
char lastError[256] = "";

void log(const char* what) {
    const char* path = std::getenv("TPL_LOG");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %d\n", what, PLUGIN_ID);
        std::fclose(file);
    }
}

void fail(const char* message, const char* path) { std::snprintf(lastError, sizeof lastError, message, path); }

// The file's fields; false when it is no test image.
bool readFields(const char* path, TestImage* image, long long* stamp, bool* access) {
    char text[256] = "";
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = '\0';
    unsigned word = 0;
    if (std::sscanf(text, "TPL %d %d %x %lld", &image->width, &image->height, &word, stamp) != 4)
        return false;
    image->word = word;
    image->fill = std::strstr(text, "nofill") == nullptr;
    *access = std::strstr(text, "noaccess") == nullptr;
    return true;
}

}  // namespace

extern "C" {

#ifndef WITHOUT_INIT
int orvik_init_image_reader_plugin() {
    log("init");
#ifdef INIT_FAILS
    return 0;
#else
    return 1;
#endif
}
#endif

#ifndef WITHOUT_RELEASE
void orvik_release_image_reader_plugin() { log("release"); }
#endif

int orvik_image_reader_image_is_supported(const char* path) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return 0;
    char magic[4] = "";
    const bool supported = std::fread(magic, 1, 3, file) == 3 && std::memcmp(magic, "TPL", 3) == 0;
    std::fclose(file);
    return supported ? 1 : 0;
}

int orvik_image_reader_check_image_read_access(const char* path) {
    TestImage image{};
    long long stamp = 0;
    bool access = false;
    if (!readFields(path, &image, &stamp, &access) || !access) {
        fail("tpl: no access to %s", path);
        return 0;
    }
    return 1;
}

int orvik_image_reader_open_image(const char* path) {
    log("open");
    TestImage image{};
    long long stamp = 0;
    bool access = false;
    if (!readFields(path, &image, &stamp, &access)) {
        fail("tpl: cannot read %s", path);
        return -1;
    }
    for (int handle = 0; handle < kMaxImages; ++handle) {
        if (!images[handle].open) {
            images[handle] = image;
            images[handle].open = true;
            return handle;
        }
    }
    fail("tpl: too many open images (%s)", path);
    return -1;
}

int64_t orvik_image_reader_get_image_timestamp(const char* path) {
    TestImage image{};
    long long stamp = 0;
    bool access = false;
    if (!readFields(path, &image, &stamp, &access) || stamp == 0) {
        fail("tpl: no time stamp for %s", path);
        return 0;
    }
    return stamp * 10 + PLUGIN_ID;
}

int orvik_image_reader_get_image_width(int handle) {
    if (images[handle].width <= 0)
        fail("tpl: %s", "no width");
    return images[handle].width;
}

int orvik_image_reader_get_image_height(int handle) {
    if (images[handle].height <= 0)
        fail("tpl: %s", "no height");
    return images[handle].height;
}

int orvik_image_reader_fill_image_pixel_buffer(int handle, uint32_t* pixels, int count) {
    const TestImage& image = images[handle];
    if (!image.fill || count != image.width * image.height) {
        fail("tpl: %s", "fill failed, 100% sure");
        return 0;
    }
    for (int i = 0; i < count; ++i)
        pixels[i] = image.word;
    return 1;
}

void orvik_image_reader_close_image(int handle) {
    log("close");
    images[handle].open = false;
}

#ifndef WITHOUT_ERROR_MESSAGE
const char* orvik_image_reader_get_error_message() { return lastError; }
#endif
}

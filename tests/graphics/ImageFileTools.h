// ImageFileTools: image files made and inspected outside the module under test: netpbm PAM files
// written and read by hand, and ImageMagick's own converter run as a program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/ImageReaderPlugins.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// An image as files hold it: rows from the top, each pixel's channels (1 to 4) in order, 8-bit
/// (maxValue 255) or 16-bit (65535) values.
struct PamImage {
    int width = 0;
    int height = 0;
    int depth = 0;
    int maxValue = 255;
    std::vector<uint16_t> values;

    uint16_t at(int column, int rowFromTop, int channel) const {
        return values[size_t((rowFromTop * width + column) * depth + channel)];
    }
};

/// The PAM file of an image; tupleType is "GRAYSCALE", "GRAYSCALE_ALPHA", "RGB" or "RGB_ALPHA".
inline std::string PamFile(const PamImage& image, const char* tupleType) {
    std::ostringstream out;
    out << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height << "\nDEPTH " << image.depth
        << "\nMAXVAL 255\nTUPLTYPE " << tupleType << "\nENDHDR\n";
    std::string text = out.str();
    for (uint16_t value : image.values)
        text += char(value);
    return text;
}

/// Reads an 8- or 16-bit PAM file; depth 0 when it is none.
inline PamImage ReadPam(const std::string& text) {
    PamImage image;
    std::istringstream in(text);
    std::string word;
    image.maxValue = 0;
    while (in >> word && word != "ENDHDR") {
        if (word == "WIDTH")
            in >> image.width;
        else if (word == "HEIGHT")
            in >> image.height;
        else if (word == "DEPTH")
            in >> image.depth;
        else if (word == "MAXVAL")
            in >> image.maxValue;
    }
    in.get();
    const size_t count = size_t(image.width * image.height * image.depth);
    const size_t valueBytes = image.maxValue > 255 ? 2 : 1;
    const size_t start = size_t(in.tellg());
    if ((image.maxValue != 255 && image.maxValue != 65535) || start + count * valueBytes > text.size()) {
        image.depth = 0;
        return image;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(text.data()) + start + i * valueBytes;
        image.values.push_back(valueBytes == 2 ? uint16_t(p[0] << 8 | p[1]) : p[0]);
    }
    return image;
}

/// Runs ImageMagick's converter with the arguments; true when it exits with status 0.
inline bool RunConvert(const std::vector<std::string>& arguments) {
    const ChildOutcome outcome = ForkChild(
        [&] {
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(IMAGEMAGICK_CONVERT));
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(IMAGEMAGICK_CONVERT, argv.data());
            _exit(127);
            return std::string();
        },
        60);
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << "convert failed: " << outcome.errors;
    return outcome.exited && outcome.code == 0;
}

/// The image file at path as ImageMagick's converter sees it, as a PAM image of all its channels
/// (alpha included when the file has one) with values of the given bits (8 or 16).
inline PamImage ConvertToPam(const ScratchDir& dir, const std::string& path, int bits = 8) {
    const std::string pam = dir / "seen-by-convert.pam";
    if (!RunConvert({path, "-depth", std::to_string(bits), "PAM:" + pam}))
        return PamImage();
    return ReadPam(ReadFileText(pam));
}

/// Image-file tests start and end without plug-ins (an empty plug-in directory) and without
/// process-wide messages; dir is theirs.
class ImageFileTest : public testing::Test {
protected:
    void SetUp() override {
        ImageReaderPlugins::registry().releaseAll();
        BtSetPluginsDir(BtStr(noPlugins.path().c_str()));
        BtGlobalExceptionHandler.clear();
    }
    void TearDown() override {
        ImageReaderPlugins::registry().releaseAll();
        BtResetPluginsDir();
        BtGlobalExceptionHandler.clear();
    }

    ScratchDir noPlugins;
    ScratchDir dir;
};

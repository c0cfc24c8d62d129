// BgImageWrite: pixel words (red in the top byte, rows from the bottom row up) written as image
// files through ImageMagick, or as JPEG and XPM file images in memory.
#pragma once

#include <cstddef>
#include <cstdint>

/// Write types of BgWriteImageByType.
constexpr int kBgWriteSGI = 0;
constexpr int kBgWriteJPEG = 1;
constexpr int kBgWritePPM = 2;
constexpr int kBgWritePNG24 = 5;
constexpr int kBgWritePNG32 = 6;
/// Write types of BgWriteGrayPNGByType.
constexpr int kBgWriteGrayPNG16 = 3;
constexpr int kBgWriteGrayPNG8 = 4;

/// Writes the image to the file that name gives after its format prefix ("SGI:", "JPG:",
/// "PPM:", "PNG24:", "PNG32:" or any other ImageMagick format, then the path), with dithering
/// off, RGB colour space, true-colour type and the given quality. The path's own text selects
/// nothing. False with "Could not write image to file." on BtGlobalExceptionHandler when there
/// is no image (no pixels or no size), no plain format prefix, or it cannot be encoded or written.
bool BgWriteImage(const char* name, int width, int height, int quality, const uint32_t* pixels);
/// BgWriteImage to path as SGI, quality 100.
bool BgWriteSGI(const char* path, int width, int height, const uint32_t* pixels);
/// BgWriteImage to path as PPM, quality 100.
bool BgWritePPM(const char* path, int width, int height, const uint32_t* pixels);
/// kBgWriteSGI, kBgWriteJPEG (with quality), kBgWritePPM, kBgWritePNG24 or kBgWritePNG32 (quality
/// 100) to path; any other type writes nothing and gives false.
bool BgWriteImageByType(const char* path, int width, int height, int quality, const uint32_t* pixels, int type);

/// A grey image from one 16-bit value per pixel, rows from the bottom row up, written to path as
/// a 16-bit grey PNG when bits is 16 and as an 8-bit palette PNG ("PNG8") when bits is 8. False
/// with "Could not write PNG image to file." on BtGlobalExceptionHandler otherwise or on failure.
bool BgWriteGrayPNG(const char* path, int width, int height, const uint16_t* values, int bits);
/// kBgWriteGrayPNG16 or kBgWriteGrayPNG8; any other type writes nothing and gives false.
bool BgWriteGrayPNGByType(const char* path, int width, int height, const uint16_t* values, int type);

/// The JPEG file image of the pixels at quality; release it with BgFreeBlob. False with "Unable
/// to allocate image." on BtGlobalExceptionHandler when the image cannot be built, or when it
/// cannot be encoded; blob is null and length 0 then.
bool BgImageToJPEGBlob(unsigned char** blob, size_t* length, const uint32_t* pixels, int width, int height,
                       int quality);
/// The XPM file image of the pixels, as BgImageToJPEGBlob.
bool BgImageToXPMBlob(unsigned char** blob, size_t* length, const uint32_t* pixels, int width, int height);
/// Releases a blob with ImageMagick's memory release and sets the reference to null.
void BgFreeBlob(unsigned char** blob);

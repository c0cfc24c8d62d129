// ImageInput: the abstract reader of one image file, opened by name and read tile by tile.
#pragma once

#include "graphics/ImageDescription.h"

/// An image input: open describes the image, readTile copies pixels out, close ends the use.
class ImageInput {
public:
    virtual ~ImageInput();

    /// Ends the use of the open image; true on success.
    virtual bool close() = 0;
    /// Opens the named image and describes it; false when it cannot be read.
    virtual bool open(const char* name, ImageDescription& description) = 0;
    /// Copies the tile whose corner is pixel (x, y, z) into data, one tile row of tileWidth pixels
    /// after the other; false when it cannot be read.
    virtual bool readTile(int x, int y, int z, void* data) = 0;

    /// The description of the open image.
    const ImageDescription& description() const { return imageDescription; }

protected:
    ImageDescription imageDescription;
};

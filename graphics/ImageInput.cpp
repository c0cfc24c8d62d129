// ImageInput: the base of the image inputs.
#include "graphics/ImageInput.h"

ImageInput::~ImageInput() = default;

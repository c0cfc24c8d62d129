// ImageAttribute: copying, owning and freeing attribute data.
#include "graphics/ImageAttribute.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/BtCStr.h"

// Keeps an attribute's values in an 8-byte buffer inside the object or behind a pointer, and frees
// what it duplicated. Copying, assignment and setting all go through init, which starts with
// clear. Whether the data is inside is not stored but worked out from type and count, so those two
// must not change while data is held.
ImageAttribute::ImageAttribute(const ImageAttribute& other) {
    init(other.attributeName, other.attributeType, other.valueCount, other.attributeInterpretation, other.data(),
         other.owned);
}

ImageAttribute& ImageAttribute::operator=(const ImageAttribute& other) {
    if (this != &other) {
        // The temporary holds its own duplicate of owned data, so clearing this object cannot
        // destroy the source. Init then duplicates once more, because the temporary frees its own
        // set on leaving the block.
        ImageAttribute copy(other);
        clear();
        init(copy.attributeName, copy.attributeType, copy.valueCount, copy.attributeInterpretation, copy.data(),
             copy.owned);
    }
    return *this;
}

ImageAttribute::~ImageAttribute() { clear(); }

size_t ImageAttribute::dataSize() const { return static_cast<size_t>(valueCount) * attributeType.size(); }

size_t ImageAttribute::stringCount() const {
    // Counts pointers, not values: 2 values of array length 3 take 48 bytes, which gives 6 texts.
    return attributeType.baseType == ImageAttributeType::kString ? dataSize() / sizeof(char*) : 0;
}

const void* ImageAttribute::data() const {
    if (!dataIsSet)
        return nullptr;
    return isLocal() ? static_cast<const void*>(storage.local) : storage.external;
}

const char* ImageAttribute::stringValue(size_t i) const {
    if (!dataIsSet || i >= stringCount())
        return nullptr;
    const char* text = nullptr;
    std::memcpy(&text, static_cast<const char*>(data()) + i * sizeof(char*), sizeof(char*));
    return text;
}

void ImageAttribute::init(const BtStr& name, const ImageAttributeType& type, int count, int interpretation,
                          const void* data, bool copy) {
    // Must come before type and count are replaced, since clear uses the old ones to find the
    // texts and the heap block.
    clear();
    attributeName = name;
    attributeType = type;
    valueCount = count < 0 ? 0 : count;
    attributeInterpretation = interpretation;
    owned = copy;
    // Type and count stay set without data, so dataSize() can be above 0 while data() is null.
    if (data == nullptr)
        return;
    const size_t bytes = dataSize();
    if (isLocal()) {
        std::memcpy(storage.local, data, bytes);
    } else if (copy) {
        void* block = std::calloc(1, bytes);
        if (block == nullptr)
            return;
        std::memcpy(block, data, bytes);
        storage.external = block;
    } else {
        storage.external = const_cast<void*>(data);
    }
    // Set before the texts are duplicated, because data() and stringValue() return null until
    // then.
    dataIsSet = true;
    if (copy) {
        // The texts are copied too, so that the attribute outlives the caller's strings.
        char* slots = static_cast<char*>(const_cast<void*>(this->data()));
        for (size_t i = 0; i < stringCount(); ++i) {
            const char* text = stringValue(i);
            char* own = text != nullptr ? BtCStrDup(text) : nullptr;
            std::memcpy(slots + i * sizeof(char*), &own, sizeof(char*));
        }
    }
}

void ImageAttribute::clear() {
    if (dataIsSet && owned) {
        // The texts go first, as their pointers lie in the block freed after them.
        for (size_t i = 0; i < stringCount(); ++i)
            std::free(const_cast<char*>(stringValue(i)));
        if (!isLocal())
            std::free(storage.external);
    }
    storage = {};
    dataIsSet = false;
    owned = false;
}

// ImageAttribute: one named, typed value attached to an image description.
#pragma once

#include <cstddef>

#include "graphics/ImageAttributeType.h"
#include "toolkit/BtStr.h"

/// count values of a type under a name. Data of at most 8 bytes is held inside the attribute;
/// larger data is either the caller's pointer or, when the attribute copies, a zero-filled heap
/// copy that the attribute owns. A copying string attribute also owns copies of its texts.
class ImageAttribute {
public:
    /// Bytes held inside the attribute.
    static constexpr size_t kLocalBytes = 8;

    /// No name, undefined type, no data.
    ImageAttribute() = default;
    /// Copies as init would with the other's name, type, count, interpretation, data and copy flag.
    ImageAttribute(const ImageAttribute& other);
    ImageAttribute& operator=(const ImageAttribute& other);
    ~ImageAttribute();

    /// Forgets the old contents (clear), then takes name, type, count and interpretation and, when
    /// data is not null, the data: dataSize() bytes copied inside, or copied to the heap when copy
    /// is set, or the pointer kept. A negative count counts as 0.
    void init(const BtStr& name, const ImageAttributeType& type, int count, int interpretation, const void* data,
              bool copy);
    /// Frees owned data and leaves the attribute without data.
    void clear();

    const BtStr& name() const { return attributeName; }
    const ImageAttributeType& type() const { return attributeType; }
    int count() const { return valueCount; }
    int interpretation() const { return attributeInterpretation; }
    bool isOwned() const { return owned; }
    bool hasData() const { return dataIsSet; }
    /// count × type size: the bytes of the data.
    size_t dataSize() const;
    /// The data; null when none is set.
    const void* data() const;
    /// The i-th text of a string attribute; null for another type, without data or out of range.
    const char* stringValue(size_t i = 0) const;

private:
    bool isLocal() const { return dataSize() <= kLocalBytes; }
    size_t stringCount() const;

    BtStr attributeName;
    ImageAttributeType attributeType;
    int valueCount = 0;
    int attributeInterpretation = 0;
    bool owned = false;
    bool dataIsSet = false;
    union {
        unsigned char local[kLocalBytes];
        void* external;
    } storage = {};
};

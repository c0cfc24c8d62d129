// ImageAttributeType: sizes and order of attribute types.
#include "graphics/ImageAttributeType.h"

#include <algorithm>
#include <tuple>

namespace {

// Bytes of one value of each base type, indexed by the base type.
constexpr int kBaseSizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 8, 8, 2, 4, 8, 8, 8};

}  // namespace

int ImageAttributeType::baseSize() const {
    // baseType is a plain byte, so it can exceed the enum; 15 and above give 0 instead of reading
    // past the table.
    return baseType < sizeof(kBaseSizes) / sizeof(kBaseSizes[0]) ? kBaseSizes[baseType] : 0;
}

size_t ImageAttributeType::size() const {
    // An array length of 0 or below counts as one element. kImageTypeKeyCode gives 4 × 1 × 7 = 28
    // bytes, kImageTypeMatrix44 4 × 16 × 1 = 64.
    return static_cast<size_t>(baseSize()) * aggregate * static_cast<size_t>(std::max<int32_t>(1, arrayLength));
}

bool ImageAttributeType::isFloatingPoint() const {
    return baseType == kHalf || baseType == kFloat || baseType == kDouble;
}

bool ImageAttributeType::operator==(const ImageAttributeType& other) const {
    return baseType == other.baseType && aggregate == other.aggregate && semantics == other.semantics &&
           arrayLength == other.arrayLength;
}

bool ImageAttributeType::operator<(const ImageAttributeType& other) const {
    // Compares the same four fields as operator==, so two types are equal exactly when neither
    // sorts before the other; reserved takes no part.
    return std::tie(baseType, aggregate, arrayLength, semantics) <
           std::tie(other.baseType, other.aggregate, other.arrayLength, other.semantics);
}

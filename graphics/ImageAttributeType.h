// ImageAttributeType: the type of an image attribute or channel: base type, aggregate, semantics.
#pragma once

#include <cstddef>
#include <cstdint>

/// A value type: a base type, how many of it make one value (aggregate), what the value means
/// (semantics), and an array length (0 for a single value). Types order by base type, then
/// aggregate, then array length, then semantics.
struct ImageAttributeType {
    enum BaseType : uint8_t {
        kUndefined = 0,
        kNone = 1,
        kUInt8 = 2,
        kInt8 = 3,
        kUInt16 = 4,
        kInt16 = 5,
        kUInt32 = 6,
        kInt32 = 7,
        kUInt64 = 8,
        kInt64 = 9,
        kHalf = 10,
        kFloat = 11,
        kDouble = 12,
        kString = 13,
        kPointer = 14,
    };
    enum Aggregate : uint8_t {
        kScalar = 1,
        kVec2 = 2,
        kVec3 = 3,
        kVec4 = 4,
        kMatrix33 = 9,
        kMatrix44 = 16,
    };
    enum Semantics : uint8_t {
        kNoSemantics = 0,
        kColor = 1,
        kPoint = 2,
        kVector = 3,
        kNormal = 4,
        kTimeCode = 5,
        kKeyCode = 6,
    };

    uint8_t baseType = kUndefined;
    uint8_t aggregate = kScalar;
    uint8_t semantics = kNoSemantics;
    uint8_t reserved = 0;
    int32_t arrayLength = 0;

    constexpr ImageAttributeType() = default;
    constexpr ImageAttributeType(uint8_t base, uint8_t aggregateCount = kScalar, uint8_t meaning = kNoSemantics,
                                 int32_t length = 0)
        : baseType(base), aggregate(aggregateCount), semantics(meaning), arrayLength(length) {}

    /// Bytes of one base value: 1, 2, 4 or 8 (strings and pointers 8); 0 for undefined, none and
    /// unknown base types.
    int baseSize() const;
    /// Bytes of one value: baseSize × aggregate × max(1, arrayLength).
    size_t size() const;
    /// True for half, float and double.
    bool isFloatingPoint() const;

    bool operator==(const ImageAttributeType& other) const;
    bool operator!=(const ImageAttributeType& other) const { return !(*this == other); }
    bool operator<(const ImageAttributeType& other) const;
};

inline constexpr ImageAttributeType kImageTypeFloat{ImageAttributeType::kFloat};
inline constexpr ImageAttributeType kImageTypeColor{ImageAttributeType::kFloat, ImageAttributeType::kVec3,
                                                    ImageAttributeType::kColor};
inline constexpr ImageAttributeType kImageTypePoint{ImageAttributeType::kFloat, ImageAttributeType::kVec3,
                                                    ImageAttributeType::kPoint};
inline constexpr ImageAttributeType kImageTypeVector{ImageAttributeType::kFloat, ImageAttributeType::kVec3,
                                                     ImageAttributeType::kVector};
inline constexpr ImageAttributeType kImageTypeNormal{ImageAttributeType::kFloat, ImageAttributeType::kVec3,
                                                     ImageAttributeType::kNormal};
inline constexpr ImageAttributeType kImageTypeMatrix33{ImageAttributeType::kFloat, ImageAttributeType::kMatrix33};
inline constexpr ImageAttributeType kImageTypeMatrix44{ImageAttributeType::kFloat, ImageAttributeType::kMatrix44};
/// The 4 x 4 float matrix under its short name.
inline constexpr ImageAttributeType kImageTypeMatrix = kImageTypeMatrix44;
inline constexpr ImageAttributeType kImageTypeString{ImageAttributeType::kString};
inline constexpr ImageAttributeType kImageTypeInt{ImageAttributeType::kInt32};
inline constexpr ImageAttributeType kImageTypeHalf{ImageAttributeType::kHalf};
inline constexpr ImageAttributeType kImageTypeFloat4{ImageAttributeType::kFloat, ImageAttributeType::kVec4};
inline constexpr ImageAttributeType kImageTypeTimeCode{ImageAttributeType::kUInt32, ImageAttributeType::kScalar,
                                                       ImageAttributeType::kTimeCode, 2};
inline constexpr ImageAttributeType kImageTypeKeyCode{ImageAttributeType::kInt32, ImageAttributeType::kScalar,
                                                      ImageAttributeType::kKeyCode, 7};

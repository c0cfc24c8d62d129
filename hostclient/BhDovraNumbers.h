// BhDovraNumbers: checked conversions of the numbers a peer sends into the protocol's int and float fields.
#pragma once

namespace BhDovraProtocol {

/// value truncated toward zero into out; false (out untouched) when value is not finite or the
/// truncated value does not fit an int.
bool truncatedInt(double value, int& out);
/// floor(value + 0.5) into out; false (out untouched) when that is not finite or does not fit an
/// int.
bool roundedInt(double value, int& out);
/// value narrowed to float into out; false (out untouched) when value is not finite or lies beyond
/// the float range.
bool finiteFloat(double value, float& out);
/// True when value is neither infinite nor NaN.
bool isFinite(double value);

}  // namespace BhDovraProtocol

// BhDovraMessageValues: turns the parsed values of host messages into masks, online states and setting changes.
#pragma once

#include <string>

#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtJSonValue.h"

namespace BhDovraProtocol {

/// The value of the member called name of an object value; null when value is not an object or
/// has no such member (nothing is inserted).
const BtJSonValue* memberValue(const BtJSonValue& value, const std::string& name);

/// A mask from an object with the number members "x1", "y1", "x2", "y2" (others ignored), each
/// finite within the float range, with x1 <= x2 and y1 <= y2 as floats; false otherwise (mask is
/// then unspecified).
bool rectangularMaskFromValue(const BtJSonValue& value, BhRectangularMask& mask);
/// rectangularMaskFromValue, after testing that value is an object.
bool rectangularMaskFromObject(const BtJSonValue& value, BhRectangularMask& mask);
/// For an array: one entry per element, null for null and the mask list for an array of mask
/// objects. Any other element, a list element that is not a valid mask object, or a value that is
/// not an array gives false.
bool rectangularMasksFromValue(const BtJSonValue& value, RectangularMaskLists& masks);
/// For an array: one entry per element, a number giving true unless it is 0, any other element
/// null. False when value is not an array or a number is not finite.
bool onlineStatesFromValue(const BtJSonValue& value, OnlineStates& states);
/// For ["setting_changed","<name>",<value>,...] with a finite value: the name "_threshold" calls
/// thresholdChanged with the value truncated toward zero (which must fit an int), any other name
/// settingChanged; true. False, calling nothing, for anything else.
bool dispatchCameraMessage(const BtJSonValue& message, CameraMessageFromServerHandler& handler);

}  // namespace BhDovraProtocol

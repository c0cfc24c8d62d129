// BhDovraCameraSettingsReader: reads a host's camera-settings JSON array into camera builders.
#pragma once

#include "hostclient/BhDovraCameraBuilders.h"
#include "hostclient/BhDovraErrorHandlers.h"

namespace BhDovraProtocol {

/// The most decimals a number setting shows: nine tell any two floats apart, and a setting's
/// value is shown in single precision.
constexpr int kMaxSettingPrecision = 9;
/// The most number settings of one camera, each a row of the settings window.
constexpr int kMaxNumberSettings = 256;

/// Reads one camera-settings array from the NUL-terminated text at cursor into builder, one
/// addCamera per element; cursor is moved past what was read. Every error and warning reaches
/// handler with " at position <n>" appended. Members: "name" (string), "number_settings" (array of
/// {"name", "value", "minimum", "maximum", "precision"}, the precision rounded half up and then
/// held within 0 to kMaxSettingPrecision), "image_region" and "acquire_image_region"
/// ({"left_edge_x", "right_edge_x", "top_edge_y", "bottom_edge_y"} as floats), "disabled" (an
/// integral number; non-zero disables; a value of another type is skipped with the warning
/// "Unhandled value for member disabled."). An unknown camera member gives the warning "Unknown
/// camera member '<name>'." and is skipped; unknown members of settings and regions give "Unknown
/// member '<name>'." (a long name cut as echoedText cuts it). Names are kept whole; the settings of
/// a camera beyond kMaxNumberSettings are skipped. Each camera with a setting skipped or a camera
/// or setting name longer than kMaxNameBytes (shown cut) is told to the builder (trimmed). A number that is not finite, a region bound beyond the float
/// range, a precision that does not fit an int and a value that cannot be skipped are errors.
/// False on the first error; the cameras built until then stay with the builder.
bool readCameraArray(const char*& cursor, CameraArrayBuilder& builder, ErrorHandler& handler);

}  // namespace BhDovraProtocol

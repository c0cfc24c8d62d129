// BhDovraCameraSettingsRequest: asking a host for its camera settings, by the legacy byte command or the client-config command.
#pragma once

#include "hostclient/BhDovraCameraBuilders.h"
#include "hostclient/BhDovraConfigExchange.h"
#include "hostclient/BhDovraReadWrite.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// The legacy settings request: writes the bytes "cgs" (one write each), receives the 32-bit length
/// N and the N bytes of text into readWrite's receive buffer (through read, asking for no more than
/// is missing, when it has none), decodes them with decodeLengthPrefixedText and reads the text
/// with readCameraArray into builder. Errors of the
/// text go onto status with their position, warnings to the error stream after "Warning reading
/// settings: ". False, without parsing, when N reads as negative; when N exceeds kMaxMessageBytes
/// or fewer than N bytes arrived ("Socket read error" onto status); when the length did not arrive
/// whole (the short-read diagnostic of reportShortRead on the error stream); or when the request itself
/// (its writes) put an error on top of status. An error already there before the call is left alone.
bool readSettings(CameraArrayBuilder& builder, ReadWriteInterface& readWrite, BtExceptionHandler& status);

/// Sends ["get_camera_settings"] and reads the reply with parseCameraSettingsResult; false when no
/// reply came.
bool requestCameraSettings(HostClientConfigProtocolInterface& interface, CameraArrayBuilder& builder);

/// For a reply ["result",<cameras>,...]: the cameras value, written back to text, read with
/// readCameraArray into builder; reading errors only set a flag nobody reads, warnings go to the
/// error stream with their position. The result is readCameraArray's; any other reply is false.
bool parseCameraSettingsResult(const BtStr& reply, CameraArrayBuilder& builder);

/// The settings of one host. With a config interface the three wanted-camera support queries run
/// first into realtime, acquire and config (false when they fail). Without wanted camera names the
/// legacy request follows, its errors going onto the process-wide handler; with names, the names
/// are sent (requestWantedCameras, errors onto status) and the settings asked for with
/// requestCameraSettings. Wanted names for a host without a config interface cannot be sent: the
/// error "Wanted cameras need the client-config protocol, which the host does not speak." goes
/// onto status and the result is false.
bool getHostSettings(ReadWriteInterface& readWrite, const BtNullable<BtDArray<BtStr> >& wantedNames,
                     HostClientConfigProtocolInterface* config, CameraArrayBuilder& builder,
                     BtNullable<bool>& realtime, BtNullable<bool>& acquire, BtNullable<bool>& configSupport,
                     BtExceptionHandler& status);

}  // namespace BhDovraProtocol

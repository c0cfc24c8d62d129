// CameraSettingsWindow: the rows, the scale, the title and the changes of the camera settings window.
#include "app/CameraSettingsWindow.h"

#include <algorithm>
#include <cfloat>

#include "app/NumberSettings.h"
#include "hostclient/BhDovraCameraSettingsReader.h"

namespace {

// A double in single precision; beyond the float range it is held at the range's end, which the
// scale takes as an open end.
float toFloat(double value) {
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    return static_cast<float>(value);
}

// The settings come held from the reader, but the window is handed settings from elsewhere too.
int heldPrecision(int precision) {
    return std::max(0, std::min(precision, BhDovraProtocol::kMaxSettingPrecision));
}

}  // namespace

BtStr CameraSettingsWindow::valueText(double value, int precision) {
    BtStr text("");
    text.format("%.*f", heldPrecision(precision), static_cast<double>(toFloat(value)));
    return text;
}

int CameraSettingsWindow::valueColumns(double minimum, double maximum, int precision) {
    // A value between the ends never takes more characters than the end on its side of zero.
    const int ends = std::max(valueText(minimum, precision).length(), valueText(maximum, precision).length());
    return std::max(kMinValueColumns, ends);
}

CameraSettingsWindow::RowTexts CameraSettingsWindow::rowTexts(const BhDovraProtocol::NumberSetting& setting) {
    RowTexts row;
    row.name = BhDovraProtocol::printableName(setting.name);
    row.value = valueText(setting.value, setting.precision);
    return row;
}

void CameraSettingsWindow::setCamera(int number, const BhCameraSettings& cameraSettings) {
    camera = number;
    cameraName = BhDovraProtocol::printableName(cameraSettings.name);
    settings = cameraSettings.numberSettings;
    removeRows();
    for (const BhDovraProtocol::NumberSetting& setting : settings) {
        addRow(rowTexts(setting));
    }
    updateScale();
    updateTitle();
}

void CameraSettingsWindow::clear() {
    removeRows();
    camera = 0;
    updateScale();
    updateTitle();
}

void CameraSettingsWindow::settingChanged(const CameraSettingChange& change) {
    if (camera == 0 || change.camera + 1 != camera) {
        return;
    }
    const BtNullable<int> index = findSettingByName(settings, std::string(change.name.cStr(), change.name.length()));
    if (index.isNull) {
        return;
    }
    BhDovraProtocol::NumberSetting& setting = settings[static_cast<size_t>(index.value)];
    setting.value = change.value;
    setRow(index.value, rowTexts(setting));
}

void CameraSettingsWindow::rowSelected() { updateScale(); }

void CameraSettingsWindow::scaleChanged() {
    if (applyTo() == kApplyToAllCameras) {
        apply(BtNullable<int>());
    } else {
        apply(camera);
    }
}

void CameraSettingsWindow::applyToChanged() {
    if (applyTo() == kApplyToAllCameras) {
        apply(BtNullable<int>());
    }
}

void CameraSettingsWindow::updateScale() {
    const BtNullable<int> row = selectedRow();
    if (row.isNull || row.value < 0 || static_cast<size_t>(row.value) >= settings.size()) {
        setScaleSensitive(false);
        return;
    }
    const BhDovraProtocol::NumberSetting& setting = settings[static_cast<size_t>(row.value)];
    setScaleSensitive(true);
    setScaleDecimals(heldPrecision(setting.precision));
    setScaleColumns(valueColumns(setting.minimum, setting.maximum, setting.precision));
    setScaleRange(toFloat(setting.minimum), toFloat(setting.maximum), toFloat(setting.value));
}

void CameraSettingsWindow::updateTitle() {
    if (camera == 0) {
        setTitle("Camera Settings");
        return;
    }
    BtStr title("");
    title.format("Camera %d (", camera);
    setTitle(title + (cameraName.isNull() ? BtStr("") : cameraName) + ") Settings");
}

void CameraSettingsWindow::removeRows() {
    if (rowCount() > 0) {
        removeAllRows();
    }
}

void CameraSettingsWindow::apply(const BtNullable<int>& target) {
    const BtNullable<int> row = selectedRow();
    if (client == nullptr || row.isNull || row.value < 0 || static_cast<size_t>(row.value) >= settings.size()) {
        return;
    }
    const BhDovraProtocol::NumberSetting& setting = settings[static_cast<size_t>(row.value)];
    // The last check before a value leaves for a host: whatever the scale gives, the host is sent a
    // value inside the setting's range.
    const BtNullable<float> value = sendableSettingValue(setting, scaleValue());
    if (value.isNull) {
        return;
    }
    client->applySetting(target, BtStr(setting.name.c_str()), value.value);
}

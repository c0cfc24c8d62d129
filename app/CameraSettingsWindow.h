// CameraSettingsWindow: the toolkit-neutral camera settings window: one camera's number settings and where a change goes.
#pragma once

#include <string>

#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "hostclient/BhCameraSettings.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtVec.h"

/// Lists the number settings of one camera, one row each, and sends the operator's changes to its
/// client; a row changes only when a host reports the new value. The widgets are reached only
/// through the pure virtual operations, which the toolkit's half implements.
class CameraSettingsWindow {
public:
    /// Receives the operator's changes.
    class Client {
    public:
        /// A null camera means every camera.
        virtual void applySetting(const BtNullable<int>& camera, const BtStr& settingName, float value) = 0;

    protected:
        ~Client() = default;
    };

    /// The two cells of a row.
    struct RowTexts {
        BtStr name;
        BtStr value;
    };

    /// The "Apply To" choices.
    static constexpr int kApplyToCurrentCamera = 0;
    static constexpr int kApplyToAllCameras = 1;

    CameraSettingsWindow() = default;
    CameraSettingsWindow(const CameraSettingsWindow&) = delete;
    CameraSettingsWindow& operator=(const CameraSettingsWindow&) = delete;

    virtual void show() = 0;
    virtual bool isShown() = 0;
    virtual int rowCount() = 0;
    /// The index of the selected row; null when none is selected.
    virtual BtNullable<int> selectedRow() = 0;
    virtual void removeAllRows() = 0;
    virtual void addRow(const RowTexts& row) = 0;
    virtual void setRow(int index, const RowTexts& row) = 0;
    virtual void setScaleSensitive(bool on) = 0;
    /// Digits after the decimal point of the scale.
    virtual void setScaleDecimals(int decimals) = 0;
    virtual void setScaleRange(float minimum, float maximum, float value) = 0;
    /// The value field's width in characters.
    virtual void setScaleColumns(int columns) = 0;
    virtual float scaleValue() = 0;
    virtual void setTitle(const BtStr& title) = 0;
    /// kApplyToCurrentCamera or kApplyToAllCameras.
    virtual int applyTo() = 0;

    void setClient(Client* receiver) { client = receiver; }
    /// Shows camera (from 1) with a copy of its settings: the table is rebuilt, then the scale and
    /// the title follow.
    void setCamera(int number, const BhCameraSettings& settings);
    /// Shows no camera: an empty table, an insensitive scale and the title "Camera Settings".
    void clear();
    /// A host's report of a setting's new value: rewrites the row of the first setting of that
    /// name when the report is for the camera shown; otherwise nothing. The scale stays.
    void settingChanged(const CameraSettingChange& change);

    /// The operator selected a row: the scale takes the row's setting.
    void rowSelected();
    /// The operator changed the scale: its value, held inside the setting's range
    /// (sendableSettingValue), goes to the client for the camera shown, or for every camera when
    /// "All Cameras" is chosen; nothing without a selected row or a value the range can take.
    void scaleChanged();
    /// The operator chose an "Apply To" entry: "All Cameras" applies the scale's value at once.
    void applyToChanged();

    /// The value text of a row: value in single precision, fixed, with precision decimals held
    /// within 0 to BhDovraProtocol::kMaxSettingPrecision.
    static BtStr valueText(double value, int precision);
    /// The characters the value field needs to show every value between minimum and maximum
    /// whole, as valueText writes them; at least kMinValueColumns.
    static int valueColumns(double minimum, double maximum, int precision);
    static constexpr int kMinValueColumns = 5;
    /// A row's texts.
    static RowTexts rowTexts(const BhDovraProtocol::NumberSetting& setting);

    /// The camera shown and its settings.
    BtStr cameraName;
    BtVec<BhDovraProtocol::NumberSetting> settings;
    /// From 1; 0 while none is shown.
    int camera = 0;
    Client* client = nullptr;

protected:
    ~CameraSettingsWindow() = default;

private:
    void updateScale();
    void updateTitle();
    void removeRows();
    void apply(const BtNullable<int>& target);
};

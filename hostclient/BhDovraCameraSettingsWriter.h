// BhDovraCameraSettingsWriter: writes camera records as the camera-settings JSON text a host sends.
#pragma once

#include <ostream>

#include "hostclient/BhCameraSettings.h"

namespace BhDovraProtocol {

/// Is shown the number settings of a camera, one at a time.
class NumberSettingVisitor {
public:
    virtual void visit(const NumberSetting& setting) = 0;

protected:
    ~NumberSettingVisitor() = default;
};

/// Is shown cameras, one at a time.
class CameraVisitor {
public:
    virtual void visit(const BhCameraSettings& camera) = 0;

protected:
    ~CameraVisitor() = default;
};

/// Writes each setting it is shown as {"name":...,"value":...} with "minimum", "maximum" and
/// "precision" only when they differ from their defaults (no bound, 0), a comma before every
/// setting but the first. Numbers as a fresh stream writes a double; names unchanged between
/// double quotes.
class PrintNumberSettingVisitor final : public NumberSettingVisitor {
public:
    explicit PrintNumberSettingVisitor(std::ostream& out);
    void visit(const NumberSetting& setting) override;

private:
    std::ostream* out;
    bool first = true;
};

/// Writes the camera it is shown as one object: "name" (a null name as ""), "image_region" and
/// "acquire_image_region" only when not all 0, "disabled":1 only when disabled, and
/// "number_settings", in this order.
class PrintCameraVisitor final : public CameraVisitor {
public:
    explicit PrintCameraVisitor(std::ostream& out);
    void visit(const BhCameraSettings& camera) override;

private:
    std::ostream* out;
};

/// Writes each camera it is shown as PrintCameraVisitor does, a comma before every camera but the
/// first: the elements of a camera-settings array, whose brackets the caller writes.
class PrintCameraToArrayVisitor final : public CameraVisitor {
public:
    explicit PrintCameraToArrayVisitor(std::ostream& out);
    void visit(const BhCameraSettings& camera) override;

private:
    std::ostream* out;
    bool first = true;
};

}  // namespace BhDovraProtocol

// BhDovraCameraSettingsWriter: writes camera records as the camera-settings JSON text a host sends.
#include "hostclient/BhDovraCameraSettingsWriter.h"

#include <cfloat>

namespace BhDovraProtocol {

namespace {

// Writes the separator before a member: a comma unless it is the object's first, then the name.
void memberName(std::ostream& out, bool& first, const char* name) {
    // The flag belongs to the object being written, so each object needs its own, starting as
    // true; sharing one would put a comma right after a nested brace.
    if (!first)
        out << ',';
    first = false;
    out << '"' << name << "\":";
}

// The names match those ImageRegionReader looks for: left and right are xMin and xMax, top and
// bottom are yMin and yMax. All four are written even when some are 0.
void writeRegion(std::ostream& out, const BtGlobImageRegion& region) {
    bool first = true;
    out << '{';
    memberName(out, first, "left_edge_x");
    out << static_cast<double>(region.xMin);
    memberName(out, first, "right_edge_x");
    out << static_cast<double>(region.xMax);
    memberName(out, first, "top_edge_y");
    out << static_cast<double>(region.yMin);
    memberName(out, first, "bottom_edge_y");
    out << static_cast<double>(region.yMax);
    out << '}';
}

}  // namespace

PrintNumberSettingVisitor::PrintNumberSettingVisitor(std::ostream& out) : out(&out) {}

void PrintNumberSettingVisitor::visit(const NumberSetting& setting) {
    // This flag lasts across visits, so one visitor serves exactly one array.
    if (!first)
        *out << ',';
    first = false;
    bool firstMember = true;
    *out << '{';
    memberName(*out, firstMember, "name");
    *out << '"' << setting.name << '"';
    memberName(*out, firstMember, "value");
    *out << setting.value;
    // -DBL_MAX and DBL_MAX stand for no bound. With minimum 0, no maximum and precision 2, a
    // setting gives {"name":"a","value":1.5,"minimum":0,"precision":2}.
    if (setting.minimum != -DBL_MAX) {
        memberName(*out, firstMember, "minimum");
        *out << setting.minimum;
    }
    if (setting.maximum != DBL_MAX) {
        memberName(*out, firstMember, "maximum");
        *out << setting.maximum;
    }
    if (setting.precision != 0) {
        memberName(*out, firstMember, "precision");
        *out << setting.precision;
    }
    *out << '}';
}

PrintCameraVisitor::PrintCameraVisitor(std::ostream& out) : out(&out) {}

// A camera "A" with nothing else set gives {"name":"A","number_settings":[]}; the array is written
// even when empty, the other optional members are not.
void PrintCameraVisitor::visit(const BhCameraSettings& camera) {
    bool first = true;
    *out << '{';
    memberName(*out, first, "name");
    *out << '"' << camera.name.cStr() << '"';
    if (!camera.imageRegion.isZero()) {
        memberName(*out, first, "image_region");
        writeRegion(*out, camera.imageRegion);
    }
    if (!camera.acquireImageRegion.isZero()) {
        memberName(*out, first, "acquire_image_region");
        writeRegion(*out, camera.acquireImageRegion);
    }
    if (camera.disabled) {
        memberName(*out, first, "disabled");
        *out << 1;
    }
    memberName(*out, first, "number_settings");
    *out << '[';
    // A new visitor for each camera restarts the comma logic, so its first setting gets none.
    PrintNumberSettingVisitor settings(*out);
    for (const NumberSetting& setting : camera.numberSettings)
        settings.visit(setting);
    *out << "]}";
}

PrintCameraToArrayVisitor::PrintCameraToArrayVisitor(std::ostream& out) : out(&out) {}

void PrintCameraToArrayVisitor::visit(const BhCameraSettings& camera) {
    if (!first)
        *out << ',';
    first = false;
    // The camera visitor keeps no state between cameras, so a temporary is enough; only the comma
    // between cameras has to be remembered here.
    PrintCameraVisitor(*out).visit(camera);
}

}  // namespace BhDovraProtocol

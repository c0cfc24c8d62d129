// BhDovraCameraSettingsReader: reads a host's camera-settings JSON array into camera builders.
#include "hostclient/BhDovraCameraSettingsReader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "hostclient/BhDovraEcho.h"
#include "hostclient/BhDovraNumbers.h"
#include "toolkit/BtJSonParser.h"

namespace BhDovraProtocol {

namespace {

// Reports a number that was read but cannot be taken, in the reader's own wording.
bool refuseNumber(BtJSonParser& parser, const char* what, double value) {
    // "%g" gives up to six significant digits, so 1e300 is quoted as "1e+300"; snprintf cuts the
    // text to the buffer in any case.
    char found[64];
    std::snprintf(found, sizeof found, "%g", value);
    parser.expecting(what, found);
    return false;
}

bool readFiniteNumber(BtJSonParser& parser, double& out) {
    if (!parser.readNumber(out))
        return false;
    // refuseNumber returns false, so the right-hand side both reports the value and fails the
    // read. By then out already holds the refused number.
    return isFinite(out) || refuseNumber(parser, "a finite number", out);
}

// Reads a camera or setting name, whole; shownCut is set when it is longer than is shown.
bool readName(BtJSonParser& parser, std::string& out, bool& shownCut) {
    if (!parser.readString(out))
        return false;
    // Only a flag is set here; out keeps the full text. A name of exactly kMaxNameBytes does not
    // count as cut.
    shownCut = out.size() > static_cast<size_t>(kMaxNameBytes);
    return true;
}

// Skips the value of a member nobody reads and warns about it once the skip succeeded.
bool skipUnknownMember(BtJSonParser& parser, const std::string& name) {
    // The warning waits for the skip, so a malformed value yields the parser's failure without an
    // additional notice about the name.
    const bool skipped = parser.skipValue();
    if (skipped)
        parser.unknownMember(echoedText(name));
    return skipped;
}

// Lives for one array element. Values go to the camera builder as soon as their member is read,
// while trim gathers what was shortened, for CameraArrayReader to pass on after the object has
// closed.
class CameraReader final : public BtJSonParser::ObjectReader {
public:
    class NumberSettingsReader;
    class NumberSettingReader;
    class ImageRegionReader;

    explicit CameraReader(CameraBuilder& camera) : camera(&camera) {}

    bool member(const std::string& name, BtJSonParser& parser) override;

    /// What was cut from the camera so far.
    CameraTrim trim;

private:
    bool readRegion(bool imageRegion, BtJSonParser& parser);

    CameraBuilder* camera;
};

class CameraReader::ImageRegionReader final : public BtJSonParser::ObjectReader {
public:
    explicit ImageRegionReader(BtGlobImageRegion& region) : region(&region) {}

    bool member(const std::string& name, BtJSonParser& parser) override {
        // Picks the destination from the member name, with nullptr meaning unknown. A bound that
        // is missing from the JSON keeps the value the region started with, and a repeated one
        // overwrites the earlier.
        float* bound = name == "left_edge_x"     ? &region->xMin
                       : name == "right_edge_x"  ? &region->xMax
                       : name == "top_edge_y"    ? &region->yMin
                       : name == "bottom_edge_y" ? &region->yMax
                                                 : nullptr;
        if (bound == nullptr)
            return skipUnknownMember(parser, name);
        double value = 0;
        if (!parser.readNumber(value))
            return false;
        // The number is read as a double and then narrowed, so 1e300 is finite as read but still
        // refused because no float holds it.
        return finiteFloat(value, *bound) || refuseNumber(parser, "a finite number within the float range", value);
    }

private:
    BtGlobImageRegion* region;
};

class CameraReader::NumberSettingReader final : public BtJSonParser::ObjectReader {
public:
    explicit NumberSettingReader(NumberSetting& setting) : setting(&setting) {}

    // Each known member is written straight into the setting, so a missing one keeps the
    // NumberSetting default and a repeated one replaces the earlier value. The setting is still
    // private to the array reader at this point.
    bool member(const std::string& name, BtJSonParser& parser) override {
        if (name == "name")
            return readName(parser, setting->name, nameShownCut);
        if (name == "value")
            return readFiniteNumber(parser, setting->value);
        if (name == "minimum")
            return readFiniteNumber(parser, setting->minimum);
        if (name == "maximum")
            return readFiniteNumber(parser, setting->maximum);
        if (name == "precision") {
            double value = 0;
            if (!parser.readNumber(value))
                return false;
            // The int conversion comes before the clamp: 12 becomes 9 and -3 becomes 0, but 1e12
            // is an error because it never becomes an int to clamp.
            if (!roundedInt(value, setting->precision))
                return refuseNumber(parser, "a precision that fits an int", value);
            setting->precision = std::max(0, std::min(setting->precision, kMaxSettingPrecision));
            return true;
        }
        return skipUnknownMember(parser, name);
    }

    /// The name last read is longer than is shown.
    bool nameShownCut = false;

private:
    NumberSetting* setting;
};

// Made anew for each "number_settings" array, so count starts at 0 there, while trim belongs to
// the CameraReader and outlives this reader.
class CameraReader::NumberSettingsReader final : public BtJSonParser::ArrayReader {
public:
    NumberSettingsReader(CameraBuilder& camera, CameraTrim& trim) : camera(&camera), trim(&trim) {}

    bool element(BtJSonParser& parser) override {
        // The settings beyond the bound are left out; they must still be well formed.
        if (count == kMaxNumberSettings) {
            // With 256 settings taken, the 257th lands here and count stays at 256. A value that
            // cannot be skipped still fails the whole read.
            const bool skipped = parser.skipValue();
            if (skipped)
                ++trim->settingsDropped;
            return skipped;
        }
        ++count;
        NumberSetting setting;
        NumberSettingReader reader(setting);
        const bool read = parser.readObject(reader);
        // The setting is handed over only once its object has closed, so the builder never
        // receives a half-read one.
        if (read) {
            camera->addNumberSetting(setting);
            if (reader.nameShownCut)
                ++trim->settingNamesShownCut;
        }
        return read;
    }

private:
    CameraBuilder* camera;
    CameraTrim* trim;
    int count = 0;
};

// Returning false from any branch ends the whole read. Members may come in any order, as no branch
// depends on an earlier one.
bool CameraReader::member(const std::string& name, BtJSonParser& parser) {
    if (name == "name") {
        std::string text;
        bool cut = false;
        const bool read = readName(parser, text, cut);
        if (read) {
            camera->setName(text);
            // The builder gets the full name and trim the shown form, so that a notice about
            // dropped settings can say which camera it means. A second "name" replaces both.
            trim.name = shownName(text);
            trim.nameShownCut = cut;
        }
        return read;
    }
    if (name == "number_settings") {
        NumberSettingsReader reader(*camera, trim);
        return parser.readArray(reader);
    }
    // Both members have the same shape; the flag only selects which setter receives the result.
    if (name == "image_region" || name == "acquire_image_region")
        return readRegion(name == "image_region", parser);
    if (name == "disabled") {
        // Anything but a number is left unread: the JSON reader warns about the member and skips
        // it (a value it cannot skip fails the read).
        if (!parser.nextIsNumber())
            return true;
        int value = 0;
        if (!parser.readInt(value))
            return false;
        // Any non-zero integer disables, so -1 does too; 0 explicitly sets the camera to not
        // disabled.
        camera->setDisabled(value != 0);
        return true;
    }
    // Unlike skipUnknownMember, this warns before skipping, so the warning is given even when the
    // value then fails to skip.
    parser.warning("Unknown camera member '" + echoedText(name) + "'.");
    return parser.skipValue();
}

// The region is filled in a local and passed on only after its object was read whole; a failure
// halfway leaves the builder's region as it was.
bool CameraReader::readRegion(bool imageRegion, BtJSonParser& parser) {
    BtGlobImageRegion region;
    ImageRegionReader reader(region);
    if (!parser.readObject(reader))
        return false;
    if (imageRegion)
        camera->setImageRegion(region);
    else
        camera->setAcquireImageRegion(region);
    return true;
}

// Drives the builder once per element in a fixed order: addCamera, the camera's own values,
// trimmed if anything was cut, then endCamera.
class CameraArrayReader final : public BtJSonParser::ArrayReader {
public:
    explicit CameraArrayReader(CameraArrayBuilder& cameras) : cameras(&cameras) {}

    bool element(BtJSonParser& parser) override {
        // Must come before cameraBuilder(), which is asked for the builder of the camera just
        // added.
        cameras->addCamera();
        CameraReader reader(cameras->cameraBuilder());
        const bool read = parser.readObject(reader);
        // After a failed element neither trimmed nor endCamera is called, so the last camera added
        // stays without its end.
        if (read) {
            if (reader.trim.any())
                cameras->trimmed(reader.trim);
            cameras->endCamera();
        }
        return read;
    }

private:
    CameraArrayBuilder* cameras;
};

}  // namespace

bool readCameraArray(const char*& cursor, CameraArrayBuilder& builder, ErrorHandler& handler) {
    RelayErrorMessage relay(handler);
    BtJSonParser parser(cursor, relay);
    CameraArrayReader reader(builder);
    const bool read = parser.readArray(reader);
    // Copied back on failure as well as on success, so the caller can see how far the parser got.
    cursor = parser.cursor;
    return read;
}

}  // namespace BhDovraProtocol

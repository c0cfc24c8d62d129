// Tests of reading camera-settings texts into camera records.
#include "hostclient/BhDovraCameraSettingsReader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace BhDovraProtocol;

namespace {

// Keeps errors and warnings apart and in the order they came, because a warning leaves the read
// successful while an error ends it.
class Recorder final : public ErrorHandler {
public:
    void error(const std::string& message) override { errors.push_back(message); }
    void warning(const std::string& message) override { warnings.push_back(message); }
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// The outcome of one read. It is filled in place by read(), so the cameras built before a failure
// can be examined too.
struct Read {
    bool ok = false;
    BtVec<BhCameraSettings> cameras;
    Recorder messages;
    size_t consumed = 0;
};

void read(const char* text, Read& out) {
    // The builder writes straight into out.cameras, without a step that commits the result at the
    // end. That is why a failed read leaves its cameras there.
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(out.cameras);
    const char* cursor = text;
    // The reader moves the cursor forward, so its distance from the start of the text gives the
    // number of bytes consumed.
    out.ok = readCameraArray(cursor, builder, out.messages);
    out.consumed = static_cast<size_t>(cursor - text);
}

}  // namespace

TEST(BhDovraCameraSettingsReaderTest, AnEmptyArrayGivesNoCameras) {
    Read r;
    read("[]", r);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.cameras.empty());
    EXPECT_EQ(2u, r.consumed);
}

TEST(BhDovraCameraSettingsReaderTest, AFullCameraIsRead) {
    Read r;
    // Puts the special forms into one text: a precision that needs rounding, a setting without
    // members, a region with a single edge, a disabled value other than 0 or 1, and text behind
    // the array.
    const char* text =
        "[{\"name\":\"cam1\",\"number_settings\":[{\"name\":\"gain\",\"value\":2.5,\"minimum\":0,\"maximum\":10,"
         "\"precision\":2.5},{}],\"image_region\":{\"left_edge_x\":-1,\"right_edge_x\":511.5,\"top_edge_y\":2,"
         "\"bottom_edge_y\":439},\"acquire_image_region\":{\"right_edge_x\":256},\"disabled\":2},"
         "{\"name\":\"cam2\",\"disabled\":0}] tail";
    read(text, r);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.errors.empty());
    EXPECT_TRUE(r.messages.warnings.empty());
    ASSERT_EQ(2u, r.cameras.size());
    const BhCameraSettings& first = r.cameras[0];
    EXPECT_EQ(BtStr("cam1"), first.name);
    ASSERT_EQ(2u, first.numberSettings.size());
    EXPECT_EQ("gain", first.numberSettings[0].name);
    EXPECT_EQ(2.5, first.numberSettings[0].value);
    EXPECT_EQ(0, first.numberSettings[0].minimum);
    EXPECT_EQ(10, first.numberSettings[0].maximum);
    // The text says 2.5, which is rounded half up to 3, while the value member of the same setting
    // stays 2.5.
    EXPECT_EQ(3, first.numberSettings[0].precision);
    // An empty object still adds a setting. Its limits default to the whole range of a double, so
    // a setting that names no limits does not restrict its value.
    EXPECT_EQ("", first.numberSettings[1].name);
    EXPECT_EQ(0, first.numberSettings[1].value);
    EXPECT_EQ(0, first.numberSettings[1].precision);
    EXPECT_EQ(-DBL_MAX, first.numberSettings[1].minimum);
    EXPECT_EQ(DBL_MAX, first.numberSettings[1].maximum);
    // The arguments are in the order left, right, top, bottom, as the four numbers in the text
    // show.
    EXPECT_EQ(BtGlobImageRegion(-1, 511.5f, 2, 439), first.imageRegion);
    // Only the right edge is given, and the other three stay 0.
    EXPECT_EQ(BtGlobImageRegion(0, 256, 0, 0), first.acquireImageRegion);
    // The text says 2: an integer other than 0 counts as true.
    EXPECT_TRUE(first.disabled);
    EXPECT_FALSE(r.cameras[1].disabled);
    EXPECT_TRUE(r.cameras[1].numberSettings.empty());
    EXPECT_TRUE(r.cameras[1].imageRegion.isZero());
    // Reading stops right behind the closing bracket and leaves the blank and what follows to the
    // caller.
    EXPECT_EQ(std::strlen(text) - std::strlen(" tail"), r.consumed);
}

TEST(BhDovraCameraSettingsReaderTest, MissingMembersKeepTheirDefaults) {
    Read r;
    // The first camera has no members at all, and its name stays null rather than empty. The
    // second repeats a member, and the later value replaces the earlier one.
    read("[{},{\"name\":\"a\",\"name\":\"b\"}]", r);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(2u, r.cameras.size());
    EXPECT_TRUE(r.cameras[0].name.isNull());
    EXPECT_FALSE(r.cameras[0].disabled);
    EXPECT_EQ(BtStr("b"), r.cameras[1].name);
}

TEST(BhDovraCameraSettingsReaderTest, PrecisionIsRoundedHalfUpAndHeldWithinItsLimit) {
    // The value is rounded half up and then held within 0 to 9. So 8.5 gives 9, 9.5 would give 10
    // and is held at 9, and -1.5 gives -1 and is raised to 0. Holding a value within the limits is
    // silent, with neither a warning nor an error.
    struct Case {
        const char* precision;
        int expected;
    } cases[] = {{"2.5", 3},          {"2.49", 2}, {"7", 7},  {"8.5", 9}, {"9", 9},  {"9.5", 9},
                 {"2000000000", 9}, {"-0.5", 0}, {"-1.5", 0}, {"-2", 0},  {"-2147483648", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.precision);
        Read r;
        const std::string text = std::string("[{\"number_settings\":[{\"precision\":") + c.precision + "}]}]";
        read(text.c_str(), r);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.messages.errors.empty());
        EXPECT_TRUE(r.messages.warnings.empty());
        EXPECT_EQ(c.expected, r.cameras[0].numberSettings[0].precision);
    }
}

namespace {

// Keeps what the reader cut from each camera, by the camera's index.
class TrimRecorder final : public CameraArrayBuilder {
public:
    // The building itself is left to the inner builder, which fills the same vector. The pointer
    // kept beside it serves only to find the index of the current camera, so the vector must
    // outlive this object.
    explicit TrimRecorder(BtVec<BhCameraSettings>& cameras) : inner(cameras), cameras(&cameras) {}
    void addCamera() override { inner.addCamera(); }
    void endCamera() override { inner.endCamera(); }
    CameraBuilder& cameraBuilder() override { return inner.cameraBuilder(); }
    // The report comes while the camera it concerns is the last in the vector, so size() - 1 is
    // that camera's index.
    void trimmed(const CameraTrim& trim) override { trims.emplace_back(cameras->size() - 1, trim); }

    std::vector<std::pair<size_t, CameraTrim> > trims;

private:
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > inner;
    BtVec<BhCameraSettings>* cameras;
};

}  // namespace

TEST(BhDovraCameraSettingsReaderTest, NamesStayWholeAndSettingsBeyondTheirLimitCostOnlyThemselves) {
    // The longest name that is shown whole. The cases take it to be 255 bytes: a name of 256 is
    // shown with 255.
    const std::string longest(kMaxNameBytes, 'n');
    const auto n = [](size_t count) { return std::string(count, 'n'); };
    const std::string e = "\xc3\xa9";                  // two bytes
    const std::string face = "\xf0\x9f\x98\x80";     // four bytes
    // Makes a camera with count numbered settings and puts last behind them as it is, so last must
    // bring its own leading comma. The camera named next shows whether reading goes on properly
    // after the first one.
    const auto settings = [](int count, const std::string& last) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += std::string(i == 0 ? "" : ",") + "{\"name\":\"s" + std::to_string(i) + "\"}";
        return "[{\"name\":\"cam\",\"number_settings\":[" + list + last + "]},{\"name\":\"next\"}]";
    };
    const auto named = [](const std::string& name) { return "[{\"name\":\"" + name + "\"},{\"name\":\"next\"}]"; };
    struct Case {
        const char* label;
        std::string text;
        bool ok;
        // The first camera's name, kept whole, its name as shown, its number of settings, and what
        // was trimmed from it.
        std::string name;
        // The shown name is a cut copy for display, while the stored name stays whole. The cut
        // never splits a UTF-8 character: 254 bytes and a two-byte character make 256, and a cut
        // at 255 would halve the character, so 254 are shown. A four-byte character that starts at
        // byte 252 is dropped whole in the same way.
        std::string shown;
        // At most 256 settings are kept, so 300 of them give 256 kept and 44 left out. A setting
        // that is left out is still parsed, and bad syntax in it fails the read, but its long name
        // is not counted among the names cut.
        size_t settings;
        // Has the same wording as the text put together from the trim report below. It is empty
        // where no report is expected, so a report with nothing in it would fail the case.
        std::string cut;
    } cases[] = {
        {"the longest camera name shown whole", named(longest), true, longest, longest, 0, ""},
        {"a camera name a byte longer", named(n(256)), true, n(256), n(255), 0, "name cut; 0 names cut; 0 left out"},
        {"a two-byte character across the bound", named(n(254) + e), true, n(254) + e, n(254), 0, "name cut; 0 names cut; 0 left out"},
        {"a four-byte character across the bound", named(n(252) + face + "x"), true, n(252) + face + "x", n(252), 0,
         "name cut; 0 names cut; 0 left out"},
        {"a setting name longer", "[{\"number_settings\":[{\"name\":\"" + n(300) + "\"},{\"name\":\"b\"}]},{\"name\":\"next\"}]",
         true, "", "", 2, "1 names cut; 0 left out"},
        {"the most settings", settings(kMaxNumberSettings, ""), true, "cam", "cam", 256, ""},
        {"one setting too many", settings(kMaxNumberSettings + 1, ""), true, "cam", "cam", 256, "0 names cut; 1 left out"},
        {"a long name left out with its setting", settings(kMaxNumberSettings, ",{\"name\":\"" + n(300) + "\"}"), true,
         "cam", "cam", 256, "0 names cut; 1 left out"},
        {"many settings too many", settings(300, ""), true, "cam", "cam", 256, "0 names cut; 44 left out"},
        {"a setting left out that is not well formed", settings(kMaxNumberSettings, ",{\"name\":}"), false, "cam",
         "cam", 256, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtVec<BhCameraSettings> cameras;
        TrimRecorder builder(cameras);
        Recorder messages;
        const char* cursor = c.text.c_str();
        EXPECT_EQ(c.ok, readCameraArray(cursor, builder, messages)) << (messages.errors.empty() ? "" : messages.errors[0]);
        ASSERT_FALSE(cameras.empty());
        EXPECT_EQ(c.name, cameras[0].name.isNull() ? "" : cameras[0].name.cStr());
        EXPECT_EQ(c.settings, cameras[0].numberSettings.size());
        // A failed read stops within the first camera, so there is no second camera and no trim
        // report to check.
        if (!c.ok)
            continue;
        EXPECT_TRUE(messages.errors.empty());
        ASSERT_EQ(2u, cameras.size()) << "the camera after it is read";
        EXPECT_EQ(BtStr("next"), cameras[1].name);
        std::string cut;
        // A camera that was not cut gives no report; the loop then does not run and the text stays
        // empty.
        for (const auto& [index, trim] : builder.trims) {
            EXPECT_EQ(0u, index) << "only the first camera was cut";
            EXPECT_EQ(c.shown, trim.name);
            cut = (trim.nameShownCut ? "name cut; " : "") + std::to_string(trim.settingNamesShownCut) + " names cut; " +
                  std::to_string(trim.settingsDropped) + " left out";
        }
        EXPECT_EQ(c.cut, cut);
        // Of the cases that succeed, only the one with the long setting name has settings but no
        // camera name. Its 300 bytes must be stored in full although the name counts as cut for
        // display.
        if (c.settings > 0 && c.name.empty()) {
            EXPECT_EQ(n(300), cameras[0].numberSettings[0].name) << "kept whole";
        }
    }
}

TEST(BhDovraCameraSettingsReaderTest, DisabledMustBeIntegral) {
    // A number with a fraction fails the read, whereas a value that is not a number is skipped
    // with a warning and leaves the default of false. The position in the warning is the
    // zero-based offset of the value, 13 here.
    struct Case {
        const char* value;
        bool ok;
        bool disabled;
        std::vector<std::string> warnings;
    } cases[] = {{"2", true, true, {}},
                 {"0", true, false, {}},
                 {"0.5", false, false, {}},
                 {"null", true, false, {"Unhandled value for member disabled. at position 13"}},
                 {"\"yes\"", true, false, {"Unhandled value for member disabled. at position 13"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Read r;
        const std::string text = std::string("[{\"disabled\":") + c.value + "}]";
        read(text.c_str(), r);
        EXPECT_EQ(c.ok, r.ok);
        // The camera is there even after the failure, because it is added before its members are
        // read.
        ASSERT_EQ(1u, r.cameras.size());
        EXPECT_EQ(c.disabled, r.cameras[0].disabled);
        EXPECT_EQ(c.warnings, r.messages.warnings);
    }
}

TEST(BhDovraCameraSettingsReaderTest, UnknownMembersAreWarnedAboutWithTheirPosition) {
    Read r;
    // Member names are case-sensitive, so "Name" is unknown and the camera's name stays null. An
    // unknown value is skipped whole whatever its kind, here a text and an array, and an unknown
    // member inside a nested object is reported in the same way.
    read("[{\"Name\":\"x\",\"number_settings\":[{\"unit\":\"dB\"}],\"image_region\":{\"depth\":[1]}}]", r);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.cameras[0].name.isNull());
    EXPECT_EQ((std::vector<std::string>{"Unknown camera member 'Name'. at position 9",
                                        "Unknown member 'unit'. at position 44",
                                        "Unknown member 'depth'. at position 74"}),
              r.messages.warnings);
}

TEST(BhDovraCameraSettingsReaderTest, AnUnknownMembersLongNameIsCutInItsWarning) {
    // Far above what a message should carry. The warning keeps the first 200 bytes and adds the
    // full size, so its length stays small however long the name is.
    const std::string longName(100000, 'n');
    const std::string cut = std::string(200, 'n') + "... (100000 bytes)";
    Read r;
    const std::string text = "[{\"" + longName + "\":1,\"number_settings\":[{\"" + longName + "\":2}]}]";
    read(text.c_str(), r);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(2u, r.messages.warnings.size());
    // Searching backwards from offset 0 can only match at the start, so this tests the beginning
    // of the message and leaves the position itself open.
    EXPECT_EQ(0u, r.messages.warnings[0].rfind("Unknown camera member '" + cut + "'. at position ", 0))
        << r.messages.warnings[0].substr(0, 300);
    EXPECT_EQ(0u, r.messages.warnings[1].rfind("Unknown member '" + cut + "'. at position ", 0))
        << r.messages.warnings[1].substr(0, 300);
}

TEST(BhDovraCameraSettingsReaderTest, SyntaxErrorsKeepWhatWasBuilt) {
    Read r;
    // The second setting of camera b lacks its value. The failure keeps camera a, the name of b
    // and the first setting, but the setting being read at that point is not added.
    read("[{\"name\":\"a\"},{\"name\":\"b\",\"number_settings\":[{\"value\":1},{\"value\":}]}]", r);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(2u, r.cameras.size());
    EXPECT_EQ(BtStr("b"), r.cameras[1].name);
    EXPECT_EQ(1u, r.cameras[1].numberSettings.size());
    // One error for one failure: the enclosing setting, camera and array levels pass it on without
    // adding messages of their own.
    ASSERT_EQ(1u, r.messages.errors.size());
    EXPECT_EQ("Expecting number, but found '}'. at position 66", r.messages.errors[0]);
}

TEST(BhDovraCameraSettingsReaderTest, AMemberValueThatCannotBeSkippedFailsTheRead) {
    // An unknown member, a known one with a value of no valid kind, and an unknown one inside a
    // region. Skipping a value still requires a well-formed one, so a missing value is an error
    // here and not a warning.
    const char* texts[] = {"[{\"colour\":}]", "[{\"disabled\":}]", "[{\"image_region\":{\"depth\":}}]"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Read r;
        read(text, r);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(1u, r.messages.errors.size());
    }
}

TEST(BhDovraCameraSettingsReaderTest, NumbersThatCannotBeHeldAreErrors) {
    // The limit depends on the target: 1e39 fits a double but not a float, and 3e9 is above the
    // largest int, 2147483647. The position in these errors is just behind the number, so 3e9 at
    // offset 13 is reported at 16.
    struct Case {
        const char* label;
        const char* text;
        const char* error;
    } cases[] = {
        {"infinite value", "[{\"number_settings\":[{\"value\":-inf}]}]",
         "Expecting a finite number, but found -inf. at position 34"},
        {"NaN minimum", "[{\"number_settings\":[{\"minimum\":-nan}]}]",
         "Expecting a finite number, but found -nan. at position 36"},
        {"huge precision", "[{\"number_settings\":[{\"precision\":1e300}]}]",
         "Expecting a precision that fits an int, but found 1e+300. at position 39"},
        {"region beyond float", "[{\"image_region\":{\"left_edge_x\":1e39}}]",
         "Expecting a finite number within the float range, but found 1e+39. at position 36"},
        {"disabled beyond int", "[{\"disabled\":3e9}]", "Expecting integer, but found 3e+09. at position 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Read r;
        read(c.text, r);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(1u, r.messages.errors.size());
        EXPECT_EQ(c.error, r.messages.errors[0]);
    }
}

TEST(BhDovraCameraSettingsReaderTest, AnArrayBuilderFillsABtDArrayToo) {
    // The builder is a template over the container, and this list type differs from the vector
    // used above: its size is a data member and not a function.
    BtDArray<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtDArray<BhCameraSettings> > builder(cameras);
    Recorder messages;
    const char* text = "[{\"name\":\"a\",\"number_settings\":[{\"name\":\"g\"}]},{\"name\":\"b\"}]";
    // The call moves text itself forward, so it no longer points at the start of the array
    // afterwards.
    EXPECT_TRUE(readCameraArray(text, builder, messages));
    ASSERT_EQ(2, cameras.size);
    EXPECT_EQ(BtStr("a"), cameras[0].name);
    EXPECT_EQ(1u, cameras[0].numberSettings.size());
    EXPECT_EQ(BtStr("b"), cameras[1].name);
}

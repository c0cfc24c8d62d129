// Tests of the host's side of an acquisition request over loopback.
#include "hostclient/server/BhDovraAcquisition.h"

#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::ServerLink;
using hostservertest::u16;

namespace {

/// An acquisition of two cameras that keeps what it was asked for.
class TestAcquisition : public AcquisitionInterface {
public:
    int cameraCount() override { return 2; }
    // Copies what the request decoded to into the fields below and does no acquiring. The result 4
    // differs on purpose from the five fields the first test requests, so the progress text can
    // show that "fields requested" and "real fields being acquired" come from different numbers.
    int acquire(int startField, const BtDArray<bool>& globs, const BtDArray<bool>& images, int rate) override {
        start = startField;
        globFields = text(globs);
        imageFields = text(images);
        acquisitionRate = rate;
        return 4;
    }
    void cameraValues(const BtDArray<int>& received) override {
        for (int i = 0; i < received.size; ++i)
            values.push_back(received[i]);
    }

    // Writes the flags as one character per field, field 0 first, so a list with fields 1 and 2
    // set out of five reads "01100".
    static std::string text(const BtDArray<bool>& fields) {
        std::string out;
        for (int i = 0; i < fields.size; ++i)
            out += fields[i] ? '1' : '0';
        return out;
    }

    // The value -1 stands until acquire runs, which lets a test prove that a refused request never
    // got that far.
    int start = -1;
    std::string globFields;
    std::string imageFields;
    int acquisitionRate = -1;
    std::vector<int> values;
};

}  // namespace

TEST(BhDovraAcquisitionTest, ARequestForImagesAndGlobsReadsBothRangeListsGlobsFirst) {
    ServerLink link;
    TestAcquisition acquisition;
    // After the mode '1' and the start field 500, each list is made of pairs, a gap and then a
    // run, up to 0xFFFF. The globs skip 1 and take 2, giving 011. The images skip 0 and take 1,
    // then skip 3 and take 1, giving 10001. The longer list sets the five fields, so the globs are
    // filled up to 01100. The rate of 60 comes last.
    link.send("1" + u16(500) + u16(1) + u16(2) + u16(0xFFFF) + u16(0) + u16(1) + u16(3) + u16(1) + u16(0xFFFF) +
              u16(60));
    std::ostringstream progress;
    std::ostringstream errors;
    ASSERT_TRUE(serveAcquisitionRequest(link.server(), acquisition, progress, errors));
    EXPECT_EQ(500, acquisition.start);
    EXPECT_EQ("01100", acquisition.globFields);
    EXPECT_EQ("10001", acquisition.imageFields);
    EXPECT_EQ(60, acquisition.acquisitionRate);
    EXPECT_EQ("Acquiring images\nAcquiring globs\nstart_field_id=500\n5 fields requested\nacquisition_rate=60\n"
              "Sending num_cams (2)\n4 real fields being acquired\n",
              progress.str());
    EXPECT_EQ("", errors.str());
    EXPECT_EQ(u16(2), link.receive(2));

    // Later input starts with one 16-bit value for each of the two cameras, followed directly by
    // the next request. Mode '2' carries just one list, which goes to the images: skip 0 and take
    // 2 gives "11", and the globs get "00" of the same length.
    link.send(u16(7) + u16(8) + "2" + u16(0) + u16(0) + u16(2) + u16(0xFFFF) + u16(30));
    link.awaitServerInput();
    progress.str("");
    ASSERT_TRUE(serveAcquisitionInput(link.server(), acquisition, progress, errors));
    EXPECT_EQ((std::vector<int>{7, 8}), acquisition.values);
    EXPECT_EQ("11", acquisition.imageFields);
    EXPECT_EQ("00", acquisition.globFields);
    // The camera count is sent again for the second request, not just once per connection.
    EXPECT_EQ(u16(2), link.receive(2));
}

TEST(BhDovraAcquisitionTest, BadModesAndEndlessRequestsAreRefused) {
    ServerLink link;
    TestAcquisition acquisition;
    std::ostringstream progress;
    std::ostringstream errors;
    // One byte is enough for the refusal: the mode is judged before the start field or the lists
    // are read.
    link.send("9");
    EXPECT_FALSE(serveAcquisitionRequest(link.server(), acquisition, progress, errors));
    EXPECT_EQ("Error: invalid send images value\n", errors.str());

    errors.str("");
    // Each pair covers 65534 + 65534 = 131068 fields, and no 0xFFFF follows. The request therefore
    // has to be refused while its list is still being read, not after its end.
    link.send("0" + u16(0) + u16(0xFFFE) + u16(0xFFFE) + u16(0xFFFE) + u16(0xFFFE));
    EXPECT_FALSE(serveAcquisitionRequest(link.server(), acquisition, progress, errors));
    EXPECT_EQ("Error: too many fields requested\n", errors.str());
    // The field is still -1, so acquire was not called for either refused request.
    EXPECT_EQ(-1, acquisition.start);

    // The client closes after the start field, before any range list, so the request can't be
    // completed.
    link.send("0" + u16(0));
    link.closeClient();
    EXPECT_FALSE(serveAcquisitionRequest(link.server(), acquisition, progress, errors));
}

TEST(BhDovraAcquisitionTest, FieldsGoOutWithNumberTimecodeKindsAndEachCamerasData) {
    ServerLink link;
    const unsigned char pixels[2] = {9, 8};
    BtDArray<AcquiredField> fields;
    fields.resize(2);
    fields[0].timecode = BtTimecode{1, 2, 3, 4, 60};
    fields[0].hasImages = true;
    fields[0].hasGlobs = true;
    fields[0].cameras.resize(1);
    fields[0].cameras[0].image = LiveFeatImage{pixels, 2, 1};
    fields[0].cameras[0].globs.append(Segment{5, 6, 7});
    // This field has no timecode and its camera has no globs, which shows how an absent timecode
    // and an empty list look in the bytes.
    fields[1].hasGlobs = true;
    fields[1].cameras.resize(1);
    std::ostringstream progress;
    ASSERT_TRUE(sendAcquiredFields(link.server(), 40, fields, progress));
    // Field 40 has a timecode, marked by 't' and four bytes, then "11" for images and globs. The
    // image is width 2, height 1 and its pixels. The globs follow 0xFFFF and a byte length of 8: a
    // count of 1 and three 16-bit numbers. Field 41 goes from its number straight to "01", since
    // it has neither timecode nor image, and its length of 2 covers just the zero count. A last
    // 0xFFFF ends the whole transfer.
    const std::string expected = u16(40) + std::string("t\x01\x02\x03\x04", 5) + "11" + u16(2) + u16(1) +
                                 "\x09\x08" + u16(0xFFFF) + u16(8) + u16(1) + u16(5) + u16(6) + u16(7) + u16(41) +
                                 "01" + u16(0xFFFF) + u16(2) + u16(0) + u16(0xFFFF);
    EXPECT_EQ(expected, link.receive(expected.size()));
    EXPECT_EQ("Sending image for camera 1\nSending globs for camera 1\nSending globs for camera 1\n", progress.str());
}

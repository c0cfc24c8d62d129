// BhDovraLiveFeatMessageParser: turns a host's message of the live-feature stream into handler calls while it is read.
#include "hostclient/BhDovraLiveFeatMessageParser.h"

#include <cmath>
#include <iostream>

#include "hostclient/BhDovraEcho.h"
#include "hostclient/BhDovraErrorHandlers.h"
#include "hostclient/BhDovraMessageValues.h"
#include "hostclient/BhDovraNumbers.h"
#include "toolkit/BtJSonParser.h"
#include "toolkit/BtJSonValue.h"

namespace BhDovraProtocol {

namespace {

// A glob count: the number when it is integral, 0 for a fraction or a value of another type;
// false for a number that is not finite or does not fit an int.
bool globCount(const BtJSonValue& value, int& count) {
    count = 0;
    if (value.type != BtJSonValue::Number)
        return true;
    const double d = value.number;
    if (!isFinite(d))
        return false;
    if (std::floor(d + 0.5) != d)
        return true;
    return truncatedInt(d, count);
}

// Reads the elements of one message array and hands on the data it carries.
class DataParser final : public BtJSonParser::ArrayReader {
public:
    explicit DataParser(LiveFeatClientEventHandler& handler) : handler(&handler) {}

    bool element(BtJSonParser& parser) override {
        switch (elementsRead) {
        case 0:
            if (!parser.nextIsString() || !parser.readString(kind))
                return false;
            elementsRead = 1;
            return true;
        case 1:
            if (!readData(parser))
                return false;
            elementsRead = 2;
            return true;
        case 2:
            // Only a camera message has a third element to read; elements left unread are
            // skipped by the reader, and one it cannot skip fails the message.
            if (noCamera)
                return true;
            elementsRead = 3;
            return readCameraMessage(parser);
        default:
            return true;
        }
    }

private:
    bool readData(BtJSonParser& parser) {
        if (kind == "rectangular_masks") {
            BtJSonValue value;
            RectangularMaskLists masks;
            if (!BtParseJSonValue(parser, value) || !rectangularMasksFromValue(value, masks))
                return false;
            handler->rectangularMasks(masks);
            return true;
        }
        if (kind == "online_states") {
            BtJSonValue value;
            OnlineStates states;
            if (!BtParseJSonValue(parser, value) || !onlineStatesFromValue(value, states))
                return false;
            handler->onlineStates(states);
            return true;
        }
        if (kind == "glob_counts")
            return readGlobCounts(parser);
        if (kind == "camera") {
            if (!parser.readInt(camera) || camera < 0)
                return false;
            noCamera = false;
            return true;
        }
        std::cerr << "Received unknown data tag: " << echoedText(kind) << "\n";
        return false;
    }

    bool readGlobCounts(BtJSonParser& parser) {
        BtJSonValue value;
        if (!BtParseJSonValue(parser, value) || value.type != BtJSonValue::Array)
            return false;
        const BtDArray<BtJSonValue>& items = *value.array;
        GlobCounts counts;
        counts.resize(items.size);
        for (int i = 0; i < items.size; ++i) {
            if (!globCount(items[i], counts[i]))
                return false;
        }
        handler->globCounts(counts);
        return true;
    }

    bool readCameraMessage(BtJSonParser& parser) {
        BtJSonValue value;
        if (!BtParseJSonValue(parser, value) || value.type != BtJSonValue::Array)
            return false;
        LiveFeatCameraMessageFromServerHandler cameraHandler(camera, *handler);
        return dispatchCameraMessage(value, cameraHandler);
    }

    LiveFeatClientEventHandler* handler;
    int elementsRead = 0;
    std::string kind;
    int camera = 0;
    bool noCamera = true;
};

}  // namespace

void parseLiveFeatMessageFromServer(const BtStr& text, LiveFeatClientEventHandler& handler) {
    IgnoreJSONParsingErrorHandler ignore;
    BtJSonParser parser(text.cStr(), ignore);
    DataParser reader(handler);
    if (!parser.readArray(reader))
        handler.unrecognisedMessage(text);
}

}  // namespace BhDovraProtocol

// JsonBench: reading protocol texts into BtJSonValue trees and writing them back, side by side
// with nlohmann-json and RapidJSON doing the same, and the time ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>

#include "bench/BenchCheck.h"
#include "bench/BenchRounds.h"

#include "toolkit/BtJSonParser.h"
#include "toolkit/BtJSonValue.h"
#include "toolkit/BtOSStream.h"

namespace {

// Builds three protocol texts, then times three libraries parsing each text into a tree and
// writing the tree back. The generators use fixed seeds, so runs can be compared on the same
// input. The write cases and parseRigvista check their outcome after the timed loop through
// sameDocument, which compares parsed trees and not characters. main crosses the texts with the
// two operations and binds each text to its functions through onText, giving six comparisons of
// three cases each.
std::string numberText(double value) {
    char text[32];
    // %g keeps at most six significant digits and drops trailing zeros: 1249.875 becomes 1249.88
    // and 20.0 becomes 20. The texts thus mix whole numbers and fractions.
    snprintf(text, sizeof text, "%g", value);
    return text;
}

// The left and top edges are 0, so the right and bottom edges equal the width and height given.
std::string regionText(int width, int height) {
    return "{\"left_edge_x\":0,\"right_edge_x\":" + std::to_string(width) +
           ",\"top_edge_y\":0,\"bottom_edge_y\":" + std::to_string(height) + "}";
}

// The reply to "get_camera_settings": 64 cameras of 20 number settings each, in the order the
// acquisition hosts write them.
std::string cameraSettingsReply() {
    // The settings loop below indexes this table up to 19, so its bound and the number of names
    // must change together.
    static const char* const names[] = {
        "gain",          "black_level",   "exposure",       "strobe_duration", "strobe_delay",
        "frame_rate",    "gamma",         "sharpness",      "threshold_bias",  "min_glob_size",
        "max_glob_size", "circularity",   "filter_level",   "sensor_temp",     "led_power",
        "ir_filter",     "sync_offset",   "binning",        "roi_shift",       "noise_floor"};
    std::mt19937 random(1);
    std::string text = "[\"result\",[";
    for (int camera = 0; camera < 64; ++camera) {
        if (camera > 0) {
            text += ",";
        }
        text += "{\"name\":\"Camera " + std::to_string(camera + 1) + "\"";
        text += ",\"image_region\":" + regionText(1280, 1024);
        text += ",\"acquire_image_region\":" + regionText(1264, 1008);
        text += ",\"number_settings\":[";
        for (int s = 0; s < 20; ++s) {
            if (s > 0) {
                text += ",";
            }
            // The draws are made in a fixed order: precision, value, then maximum. Adding or
            // moving one changes all text after it.
            int precision = int(random() % 4);
            // Precision 0 leaves a whole number; otherwise the divisor is 10, 20 or 30. A draw of
            // 12345 with precision 2 gives 617.25.
            double value = double(random() % 100000) / (precision == 0 ? 1 : precision * 10.0);
            text += "{\"name\":\"" + std::string(names[s]) + "\",\"value\":" + numberText(value);
            text += ",\"minimum\":0,\"maximum\":" + numberText(double(random() % 5000) + 0.5);
            // Precision 0 is left out of the text, so the setting objects have either four or five
            // members.
            if (precision != 0) {
                text += ",\"precision\":" + std::to_string(precision);
            }
            text += "}";
        }
        text += "]}";
    }
    return text + "]]";
}

// A live-feature glob-counts message for 200 cameras.
std::string globCountsMessage() {
    std::mt19937 random(2);
    std::string text = "[\"glob_counts\",[";
    for (int camera = 0; camera < 200; ++camera) {
        text += (camera > 0 ? "," : "") + std::to_string(random() % 400);
    }
    return text + "]]";
}

// A rectangular-masks message for 64 cameras of 50 masks each.
std::string rectangularMasksMessage() {
    std::mt19937 random(3);
    std::string text = "[\"rectangular_masks\",[";
    for (int camera = 0; camera < 64; ++camera) {
        text += camera > 0 ? ",[" : "[";
        for (int mask = 0; mask < 50; ++mask) {
            // Eighths give x1 from 0 to 1249.875 and y1 from 0 to 999.875, so many coordinates
            // have a fraction to parse.
            double x1 = double(random() % 10000) / 8;
            double y1 = double(random() % 8000) / 8;
            text += mask > 0 ? ",{" : "{";
            text += "\"x1\":" + numberText(x1) + ",\"y1\":" + numberText(y1);
            // The second corner lies 0 to 99.75 beyond the first, so it is never the smaller one;
            // a draw of 0 gives a mask without width.
            text += ",\"x2\":" + numberText(x1 + double(random() % 400) / 4);
            text += ",\"y2\":" + numberText(y1 + double(random() % 400) / 4) + "}";
        }
        text += "]";
    }
    return text + "]]";
}

// Whether written holds the same values as the text it was made from, as a third reader sees them.
bool sameDocument(const std::string& written, const std::string& text) {
    // The false argument turns exceptions off: malformed output gives a discarded value and the
    // answer false. The source text is parsed with exceptions on. Equality ignores the order of
    // object members and treats 5 and 5.0 as equal.
    const nlohmann::json read = nlohmann::json::parse(written, nullptr, false);
    return !read.is_discarded() && read == nlohmann::json::parse(text);
}

std::string writtenText(const BtJSonValue& value) {
    BtOSStream stream;
    BtWriteJSonValue(stream, value);
    return stream.text().cStr();
}

void parseRigvista(benchmark::State& state, const std::string& text) {
    BtJSonParser::IgnoreErrorHandler ignore;
    for (auto _ : state) {
        // The tree is made and destroyed within the iteration, so freeing it is part of the
        // measured time.
        BtJSonValue value;
        BtJSonParser parser(text.c_str(), ignore);
        if (!BtParseJSonValue(parser, value)) {
            state.SkipWithError("text does not read");
            return;
        }
        benchmark::DoNotOptimize(value.array);
    }
    // The trees of the loop are gone by now, so the text is parsed once more, untimed. The check
    // writes this tree out and compares the result, so it can fail through the reader or the
    // writer.
    BtJSonValue read;
    BtJSonParser parser(text.c_str(), ignore);
    BenchCheck::expect(state, BtParseJSonValue(parser, read) && sameDocument(writtenText(read), text),
                       "the value read is not the text's");
    // Throughput counts the bytes of the source text, so cases on the same text share one scale.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void parseNlohmann(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void writeRigvista(benchmark::State& state, const std::string& text) {
    BtJSonParser::IgnoreErrorHandler ignore;
    BtJSonValue value;
    BtJSonParser parser(text.c_str(), ignore);
    BtParseJSonValue(parser, value);
    // Holds the latest output, so that the comparison runs once after the loop and stays out of
    // the measured time.
    BtStr last("");
    for (auto _ : state) {
        BtOSStream stream;
        BtWriteJSonValue(stream, value);
        BtStr written = stream.text();
        benchmark::DoNotOptimize(written);
        last = written;
    }
    BenchCheck::expect(state, sameDocument(last.cStr(), text), "the text written is not the value's");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void writeNlohmann(benchmark::State& state, const std::string& text) {
    // Parsing is done once before the loop; the iterations measure writing alone.
    nlohmann::json value = nlohmann::json::parse(text);
    std::string last;
    for (auto _ : state) {
        // dump without arguments writes compact text with the object members sorted by name, so
        // their order can differ from the source; sameDocument accepts that.
        std::string written = value.dump();
        benchmark::DoNotOptimize(written);
        // The string is moved only after DoNotOptimize has seen it, and moving avoids copying the
        // whole text.
        last = std::move(written);
    }
    BenchCheck::expect(state, sameDocument(last, text), "the text written is not the value's");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void parseRapidJson(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        rapidjson::Document value;
        value.Parse(text.c_str());
        if (value.HasParseError()) {
            state.SkipWithError("text does not read");
        }
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void writeRapidJson(benchmark::State& state, const std::string& text) {
    rapidjson::Document value;
    value.Parse(text.c_str());
    std::string last;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // Accept walks the tree and passes each value to the writer, which appends its text to the
        // buffer.
        value.Accept(writer);
        // The result is copied into a string of its own, because the buffer ends with the
        // iteration and the check needs the text later.
        std::string written(buffer.GetString(), buffer.GetSize());
        benchmark::DoNotOptimize(written);
        last = std::move(written);
    }
    BenchCheck::expect(state, sameDocument(last, text), "the text written is not the value's");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

typedef void (*Case)(benchmark::State&, const std::string&);

// The returned function holds its own copy of the text, so it stays valid whatever happens to the
// string passed in.
BenchRounds::CaseFunction onText(Case function, const std::string& text) {
    return [function, text](benchmark::State& state) { function(state, text); };
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, std::string> texts[] = {
        {"CameraSettings", cameraSettingsReply()},
        {"GlobCounts", globCountsMessage()},
        {"RectangularMasks", rectangularMasksMessage()},
    };
    // One row per operation, with the functions of the three libraries in the order in which they
    // are added to a comparison.
    struct Operation {
        const char* name;
        Case rigvista;
        Case nlohmann;
        Case rapidJson;
    };
    const Operation operations[] = {
        {"Parse", parseRigvista, parseNlohmann, parseRapidJson},
        {"Write", writeRigvista, writeNlohmann, writeRapidJson},
    };
    std::vector<BenchRounds::Comparison> comparisons;
    for (const auto& text : texts) {
        for (const Operation& operation : operations) {
            // The name joins operation, text and size in bytes, so a change in a generated text
            // shows in the results.
            comparisons.emplace_back(std::string(operation.name) + "/" + text.first + "/" +
                                         std::to_string(text.second.size()) + "B",
                                     BenchRounds::kTimeRatio);
            comparisons.back()
                .add("rigvista", onText(operation.rigvista, text.second))
                .add("nlohmann", onText(operation.nlohmann, text.second))
                .add("rapidjson", onText(operation.rapidJson, text.second));
        }
    }
    return BenchRounds::runComparisons(comparisons, argc, argv);
}

// MaskTestSupport: texts of mask lists and of progress lines for the mask and auto-mask tests.
#pragma once

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hostclient/BhCircularMask.h"
#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"

namespace camerasystemtest {

/// "x,y,r" of every circle in order, separated by " ".
inline std::string circlesText(const BtArray<BhCircularMask>& circles) {
    std::string text;
    for (int i = 0; i < circles.size; ++i) {
        char one[96];
        std::snprintf(one, sizeof one, "%s%g,%g,%g", i == 0 ? "" : " ", circles[i].x, circles[i].y, circles[i].radius);
        text += one;
    }
    return text;
}

/// circlesText of every camera in order, separated by " | ".
inline std::string circlesText(const BtArray<BtDArray<BhCircularMask> >& cameras) {
    std::string text;
    for (int i = 0; i < cameras.size; ++i)
        text += (i == 0 ? "" : " | ") + circlesText(cameras[i]);
    return text;
}

/// "x1,y1,x2,y2" of every rectangle in order, separated by " ".
inline std::string rectanglesText(const BtArray<BhRectangularMask>& masks) {
    std::string text;
    for (int i = 0; i < masks.size; ++i) {
        char one[128];
        std::snprintf(one, sizeof one, "%s%g,%g,%g,%g", i == 0 ? "" : " ", masks[i].x1, masks[i].y1, masks[i].x2,
                      masks[i].y2);
        text += one;
    }
    return text;
}

/// A list of the given circles.
inline BtDArray<BhCircularMask> circleList(const std::vector<BhCircularMask>& circles) {
    BtDArray<BhCircularMask> list;
    for (const BhCircularMask& circle : circles)
        list.append(circle);
    return list;
}

/// The texts of the progress lines in written (lines "hh:mm:ss.mmm: text"), in order, without
/// their time stamps; other lines are passed over.
inline std::vector<std::string> progressTexts(const std::string& written) {
    static const std::regex line("^[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}: (.*)$");
    std::vector<std::string> texts;
    std::istringstream in(written);
    std::string text;
    std::smatch match;
    while (std::getline(in, text)) {
        if (std::regex_match(text, match, line))
            texts.push_back(match[1]);
    }
    return texts;
}

}  // namespace camerasystemtest

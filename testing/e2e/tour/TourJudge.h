// The judge of a picture, the tour's and the real-display cases': does a view's box
// hold drawn data, not only its background, frame, axes, grid lines and captions?
//
// By default it measures the box's middle (12 % off each side, 15 % off the
// top, 10 % off the bottom, where axes, scales and captions sit) and asks for
// 0.8 % ink in at least two colours (data is coloured unlike the captions).
// A view whose data sits elsewhere, or is sparse by nature, names in its row
// the part of its box where its data is drawn and what proves it there
// (T_Evidence). In that part its empty state is the bare background: the
// lines that cross it (frames, separators, grid lines: runs of ink across
// half of it) are taken out first, so what is left is only what the data drew.
#pragma once

#include <string>

#include "GoldenImage.h"
#include "TourTable.h"
#include "WindowTree.h"

namespace e2e {

// What a picture holds inside a box: the share of pixels unlike the box's most
// common colour, and the colours (4 bits a channel) that at least 10 of them have.
struct T_Ink {
  double share = 0;
  int colours = 0;
};

// The default measure: the box's middle.
T_Ink InkInside(const qtest::RgbaImage& image, const T_Box& box);

// The default measure's verdict on a view: 0.8 % ink in at least two colours.
bool HoldsData(const T_Ink& ink);

// The part of a box an evidence names.
T_Box EvidencePart(const T_Box& box, const T_Evidence& evidence);

// The verdict of an evidence on its part of a box: data or not, and what was
// measured there (for the tour's line).
struct T_Verdict {
  bool data = false;
  std::string seen;
};
T_Verdict JudgeEvidence(const qtest::RgbaImage& image, const T_Box& box, const T_Evidence& evidence);

// The parts of an intraday trend (price and average lines, volume bars) that
// are not drawn ("" all are), measured between the chart's own axes.
std::string MissingTrendParts(const qtest::RgbaImage& image, const T_Box& box);

}  // namespace e2e

// Drives the label layout through the exported C functions only, as a host
// does: Init, one SetCode per unit, InitLabel, read and size every label,
// ConstructLabel, then read every label's place and every rule line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct LabelInfo {
  std::string text;  // as UTF-8
  int32_t superscriptDepth = 0;
  int32_t subscriptDepth = 0;
  bool operator==(const LabelInfo&) const = default;
};

struct PlacedLabel {
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PlacedLabel&) const = default;
};

struct RuleLine {
  int32_t x = 0;
  int32_t y = 0;
  int32_t length = 0;
  bool operator==(const RuleLine&) const = default;
};

struct LabelLayout {
  bool constructed = false;  // what ConstructLabel returned
  int32_t width = 0;
  int32_t height = 0;
  std::vector<PlacedLabel> labels;
  std::vector<RuleLine> lines;
  bool operator==(const LabelLayout&) const = default;
};

struct LabelMeasure {
  int32_t width = 0;
  int32_t height = 0;
};

// The host's measurement of a label, from its text and depths.
using Measure = std::function<LabelMeasure(const LabelInfo&)>;

// Init, then one SetCode per UTF-16 unit of the UTF-8 text, then InitLabel.
void StartLabels(std::string_view utf8);
// Every label's text and depths, through GetLabelNum and GetLabelText.
std::vector<LabelInfo> ReadLabels();
// SetLabelSize for every label, from measure.
void SizeLabels(const Measure& measure);
// ConstructLabel, then GetLabelData and GetLabelLineData for everything.
LabelLayout Construct();
// The whole protocol on one text.
LabelLayout LayOut(std::string_view utf8, const Measure& measure);
// A measure that looks the label's text up in sizes, and uses fallback for
// texts not listed.
Measure SizesByText(std::map<std::string, LabelMeasure> sizes, LabelMeasure fallback = {10, 20});

std::ostream& operator<<(std::ostream& out, const LabelInfo& label);
std::ostream& operator<<(std::ostream& out, const PlacedLabel& label);
std::ostream& operator<<(std::ostream& out, const RuleLine& line);
std::ostream& operator<<(std::ostream& out, const LabelLayout& layout);
std::ostream& operator<<(std::ostream& out, const LabelMeasure& size);

}  // namespace testsupport

/*
 * Lays out a text by passing it to the label library, giving a size back for each label found, and
 * collecting the resulting positions. The calls take no handle, so these functions share one
 * layout state and their order matters: StartLabels, then SizeLabels, then Construct. LayOut runs
 * that sequence. The stream operators print the values in readable form.
 */
#include "support/label_client.h"

#include <algorithm>

#include "support/utf.h"
#include "texcalc.h"

namespace testsupport {

void StartLabels(std::string_view utf8) {
  DLL_tex2label_Init();
  for (char16_t unit : FromUtf8(utf8)) DLL_tex2label_SetCode(unit);
  DLL_tex2label_InitLabel();
}

std::vector<LabelInfo> ReadLabels() {
  std::vector<LabelInfo> labels;
  const int32_t count = DLL_tex2label_GetLabelNum();
  for (int32_t i = 0; i < count; ++i) {
    uint16_t buffer[256];
    LabelInfo label;
    const int32_t length =
        DLL_tex2label_GetLabelText(i, buffer, 256, &label.superscriptDepth, &label.subscriptDepth);
    // A negative length is clamped to zero and gives an empty text; without the clamp the end
    // pointer would lie before the start of the buffer.
    label.text = ToUtf8(std::u16string(buffer, buffer + std::max(length, 0)));
    labels.push_back(label);
  }
  return labels;
}

void SizeLabels(const Measure& measure) {
  // The labels are copied out before any size is set, and a label's place in this vector is the
  // index SetLabelSize needs.
  const std::vector<LabelInfo> labels = ReadLabels();
  for (size_t i = 0; i < labels.size(); ++i) {
    const LabelMeasure size = measure(labels[i]);
    DLL_tex2label_SetLabelSize(static_cast<int32_t>(i), size.width, size.height);
  }
}

LabelLayout Construct() {
  LabelLayout layout;
  layout.constructed = DLL_tex2label_ConstructLabel(&layout.width, &layout.height);
  // The counts and data are read whatever ConstructLabel returned, so a test can also inspect the
  // layout after a false result.
  const int32_t count = DLL_tex2label_GetLabelNum();
  for (int32_t i = 0; i < count; ++i) {
    PlacedLabel label;
    DLL_tex2label_GetLabelData(i, &label.width, &label.height, &label.x, &label.y);
    layout.labels.push_back(label);
  }
  const int32_t lines = DLL_tex2label_GetLabelLineNum();
  for (int32_t i = 0; i < lines; ++i) {
    RuleLine line;
    DLL_tex2label_GetLabelLineData(i, &line.x, &line.y, &line.length);
    layout.lines.push_back(line);
  }
  return layout;
}

LabelLayout LayOut(std::string_view utf8, const Measure& measure) {
  StartLabels(utf8);
  SizeLabels(measure);
  return Construct();
}

Measure SizesByText(std::map<std::string, LabelMeasure> sizes, LabelMeasure fallback) {
  // The map moves into the closure, so the measure owns its sizes and may outlive the caller's.
  // Depths play no part: equal texts get equal sizes.
  return [sizes = std::move(sizes), fallback](const LabelInfo& label) {
    const auto found = sizes.find(label.text);
    return found == sizes.end() ? fallback : found->second;
  };
}

std::ostream& operator<<(std::ostream& out, const LabelInfo& label) {
  return out << '"' << label.text << "\" ^" << label.superscriptDepth << " _"
             << label.subscriptDepth;
}

std::ostream& operator<<(std::ostream& out, const PlacedLabel& label) {
  return out << label.width << 'x' << label.height << " at (" << label.x << ", " << label.y << ')';
}

std::ostream& operator<<(std::ostream& out, const RuleLine& line) {
  return out << "rule at (" << line.x << ", " << line.y << ") length " << line.length;
}

std::ostream& operator<<(std::ostream& out, const LabelLayout& layout) {
  out << (layout.constructed ? "constructed " : "not constructed ") << layout.width << 'x'
      << layout.height << ';';
  for (const PlacedLabel& label : layout.labels) out << ' ' << label << ';';
  for (const RuleLine& line : layout.lines) out << ' ' << line << ';';
  return out;
}

std::ostream& operator<<(std::ostream& out, const LabelMeasure& size) {
  return out << size.width << 'x' << size.height;
}

}  // namespace testsupport

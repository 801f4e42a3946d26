#include "render/formula.h"

#include <algorithm>
#include <cmath>

#include "render/label_text.h"
#include "render/owned.h"
#include "texcalc2.h"

namespace render {

namespace {

using Layout = Owned<texcalc_layout, texcalc_layout_free>;

// What the measuring callback knows and keeps: each label shaped once, in
// label order, so that drawing uses the very glyphs that were measured.
struct Measuring {
  const FontSet* fonts;
  double fontSize;
  std::vector<PlacedLabel>* labels;
};

double UnitsPerPoint(double fontSize) { return kUnitsPerEm / fontSize; }

// Whole units, rounded up; held below 2^29, which the layout refuses anyway
// (sizes stop below 2^24), so that no conversion or doubling overflows.
int32_t Units(double points, double fontSize) {
  const double units = std::ceil(points * UnitsPerPoint(fontSize) - 1e-9);
  return static_cast<int32_t>(std::clamp(units, 0.0, double{1 << 29}));
}

int MeasureLabel(void* userData, const texcalc_label* label, int32_t* width, int32_t* height) {
  auto& measuring = *static_cast<Measuring*>(userData);
  try {
    PlacedLabel placed;
    placed.text.assign(label->text, label->length);
    placed.command = label->command != 0;
    placed.depth = label->superscript_depth + label->subscript_depth;
    placed.fontSize = measuring.fontSize * ScriptScale(placed.depth);
    placed.shaped =
        Shape(*measuring.fonts, ToDisplay(placed.text, placed.command), placed.depth == 0);
    // The layout's baseline is the math axis, so that fraction bars lie on
    // it and labels in a row share it; the text's baseline is below it.
    const InkBox& ink = placed.shaped.ink;
    placed.axis = measuring.fonts->axisHeight();
    const double half =
        ink.empty ? 0 : std::max({-ink.top - placed.axis, ink.bottom + placed.axis, 0.0});
    *width = Units(std::max(placed.shaped.advance, 0.0) * placed.fontSize, measuring.fontSize);
    *height = 2 * Units(half * placed.fontSize, measuring.fontSize);
    // As the layout will see it, so that a label it does not enlarge is
    // drawn at exactly its font size.
    const double pointsPerUnit = 1 / UnitsPerPoint(measuring.fontSize);
    placed.measured.width = *width * pointsPerUnit;
    placed.measured.height = *height * pointsPerUnit;
    measuring.labels->push_back(std::move(placed));
    return 0;
  } catch (...) {
    return 1;
  }
}

void Check(texcalc_status status, const char* what) {
  if (status == TEXCALC_OK) return;
  throw Error(std::string(what) + ": " + texcalc_status_text(status));
}

// The root sign is drawn from the overline down to the bottom of its box, so
// that its tip meets the line: the overline starts a quarter of the sign's
// width back inside the sign (units), the one rule that does. In 64 bits:
// the layout saturates what a huge formula would overflow.
const texcalc_rule* OverlineOf(const texcalc_label& sign, const std::vector<texcalc_rule>& rules) {
  const int64_t start = int64_t{sign.x} + sign.width - sign.width / 4;
  const int64_t bottom = int64_t{sign.y} + sign.height;
  for (const texcalc_rule& rule : rules) {
    if (rule.x == start && rule.y < bottom) return &rule;
  }
  return nullptr;
}

// Maps the glyphs' ink onto the rectangle (the root sign filling its box).
void FillRect(PlacedLabel& label, const Rect& to) {
  const InkBox& ink = label.shaped.ink;
  const double inkWidth = ink.right - ink.left;
  const double inkHeight = ink.bottom - ink.top;
  if (ink.empty || inkWidth <= 0 || inkHeight <= 0) return;
  label.scaleX = to.width / inkWidth;
  label.scaleY = to.height / inkHeight;
  label.originX = to.x - ink.left * label.scaleX;
  label.originY = to.y - ink.top * label.scaleY;
}

// Where and how large the glyphs of a placed label are drawn: at its baseline,
// half its placed height down, scaled by the layout's enlargement.
void Place(PlacedLabel& label, const texcalc_label& placed, double pointsPerUnit,
           const std::vector<texcalc_rule>& rules) {
  label.placed = {placed.x * pointsPerUnit, placed.y * pointsPerUnit,
                  placed.width * pointsPerUnit, placed.height * pointsPerUnit};
  label.measured.x = label.placed.x;
  label.measured.y = label.placed.y;
  const double grownX = label.measured.width > 0 ? label.placed.width / label.measured.width : 1;
  const double grownY = label.measured.height > 0 ? label.placed.height / label.measured.height : 1;
  label.scaleX = label.fontSize * (placed.width > 0 ? grownX : 1);
  label.scaleY = label.fontSize * (placed.height > 0 ? grownY : 1);
  label.originX = label.placed.x;
  label.originY = label.placed.y + (placed.height / 2) * pointsPerUnit + label.axis * label.scaleY;
  if (label.command && label.text == "\xE2\x88\x9A") {
    const texcalc_rule* overline = OverlineOf(placed, rules);
    const double top = overline != nullptr ? overline->y * pointsPerUnit : label.placed.y;
    FillRect(label, {label.placed.x, top, label.placed.width, label.placed.bottom() - top});
  }
}

std::vector<texcalc_rule> ReadRules(const texcalc_layout* layout) {
  size_t count = 0;
  Check(texcalc_layout_rule_count(layout, &count), "reading rule lines");
  std::vector<texcalc_rule> rules(count);
  for (size_t i = 0; i < count; ++i) Check(texcalc_layout_rule(layout, i, &rules[i]), "reading a rule line");
  return rules;
}

}  // namespace

double ScriptScale(int32_t depth) {
  if (depth <= 0) return 1;
  return depth == 1 ? 0.7 : 0.5;
}

Rect PlacedLabel::Ink() const {
  const InkBox& ink = shaped.ink;
  if (ink.empty) return {originX, originY, 0, 0};
  return {originX + ink.left * scaleX, originY + ink.top * scaleY,
          (ink.right - ink.left) * scaleX, (ink.bottom - ink.top) * scaleY};
}

Rect Formula::Bounds() const {
  double left = 0, top = 0, right = width, bottom = height;
  const auto cover = [&](const Rect& r) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.right());
    bottom = std::max(bottom, r.bottom());
  };
  for (const PlacedLabel& label : labels) {
    cover(label.placed);
    if (!label.shaped.ink.empty) cover(label.Ink());
  }
  for (const RuleLine& rule : rules) {
    cover({rule.x, rule.y - ruleThickness / 2, rule.length, ruleThickness});
  }
  return {left, top, right - left, bottom - top};
}

Formula LayOut(const FontSet& fonts, std::string_view tex, double fontSize) {
  if (!(fontSize > 0 && fontSize <= kMaxFontSize)) throw Error("font size out of range");
  texcalc_layout* made = nullptr;
  const texcalc_status created = texcalc_layout_create(tex.data(), tex.size(), &made);
  const Layout layout(made);
  if (created == TEXCALC_ERROR_INVALID_UTF8) throw Error("the input is not valid UTF-8");
  Check(created, "laying out");

  Formula formula;
  Measuring measuring{&fonts, fontSize, &formula.labels};
  int32_t width = 0;
  int32_t height = 0;
  const texcalc_status measured =
      texcalc_layout_measure(layout.get(), MeasureLabel, &measuring, &width, &height);
  if (measured == TEXCALC_ERROR_EMPTY) throw Error("nothing to draw: the TeX text has no label");
  Check(measured, "measuring");

  const double pointsPerUnit = 1 / UnitsPerPoint(fontSize);
  const std::vector<texcalc_rule> rules = ReadRules(layout.get());
  for (size_t i = 0; i < formula.labels.size(); ++i) {
    texcalc_label placed{};
    Check(texcalc_layout_label(layout.get(), i, &placed), "reading a label");
    Place(formula.labels[i], placed, pointsPerUnit, rules);
  }
  for (const texcalc_rule& rule : rules) {
    formula.rules.push_back(
        {rule.x * pointsPerUnit, rule.y * pointsPerUnit, rule.length * pointsPerUnit});
  }
  formula.width = width * pointsPerUnit;
  formula.height = height * pointsPerUnit;
  formula.ruleThickness = fonts.ruleThickness() * fontSize;
  return formula;
}

}  // namespace render

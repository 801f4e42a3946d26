// Pictures checked by their structure: the SVG's glyphs and rules sit where
// the layout put them, a PNG has its ink inside the formula's box and none in
// the margin, colours and backgrounds are as asked, a PDF is one page of the
// picture's size, and a path that cannot be written is refused, leaving
// nothing behind.
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "render/draw.h"
#include "render/formula.h"
#include "fonts_fixture.h"

namespace {

using render::Formula;
using render::Rect;
using rendertest::Fonts;
using rendertest::kSize;

Formula LayOut(const std::string& tex) { return render::LayOut(Fonts(), tex, kSize); }

// The pictures the tests wrote, removed when the test program ends.
class TempFiles : public testing::Environment {
 public:
  static std::vector<std::string>& Paths() {
    static std::vector<std::string> paths;
    return paths;
  }
  void TearDown() override {
    for (const std::string& path : Paths()) std::filesystem::remove(path);
  }
};
[[maybe_unused]] testing::Environment* const kTempFiles =
    testing::AddGlobalTestEnvironment(new TempFiles);

// A file of the running test's own, since ctest runs the tests at once.
std::string TempPath(const std::string& name) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : stem) c = c == '/' ? '_' : c;
  const std::string path =
      (std::filesystem::path(testing::TempDir()) / ("texcalc_" + stem + "_" + name)).string();
  TempFiles::Paths().push_back(path);
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Point {
  double x, y;
};

// Every glyph of the formula where it is drawn, margin included, in order.
std::vector<Point> GlyphOrigins(const Formula& formula, double margin) {
  std::vector<Point> out;
  for (const render::PlacedLabel& label : formula.labels) {
    for (const render::Glyph& glyph : label.shaped.glyphs) {
      out.push_back({margin + label.originX + glyph.x * label.scaleX,
                     margin + label.originY + glyph.y * label.scaleY});
    }
  }
  return out;
}

// The text of every tag that starts with `open` ("<use"), up to its ">".
std::vector<std::string> Tags(const std::string& xml, const std::string& open) {
  std::vector<std::string> out;
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    out.push_back(xml.substr(at, xml.find('>', at) - at));
  }
  return out;
}

// The value of the tag's attribute `name`; empty when it has none.
std::string Attribute(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string::npos) return "";
  const size_t begin = at + key.size();
  return tag.substr(begin, tag.find('"', begin) - begin);
}

double Number(const std::string& text) {
  return text.empty() ? std::nan("") : std::strtod(text.c_str(), nullptr);
}

// The rectangles of a path as Cairo writes them: M x y L x' y L x' y' L x y' Z,
// each followed by a move back to its start, as left, top, right, bottom.
std::vector<std::array<double, 4>> Rectangles(const std::string& d) {
  std::istringstream in(d);
  std::vector<std::string> tokens{std::istream_iterator<std::string>(in),
                                  std::istream_iterator<std::string>()};
  std::vector<std::array<double, 4>> out;
  for (size_t i = 0; i + 12 < tokens.size(); ++i) {
    if (tokens[i] != "M" || tokens[i + 3] != "L" || tokens[i + 12] != "Z") continue;
    out.push_back({Number(tokens[i + 1]), Number(tokens[i + 2]), Number(tokens[i + 7]),
                   Number(tokens[i + 8])});
    i += 12;
  }
  return out;
}

class SvgPicture : public testing::TestWithParam<const char*> {};

TEST_P(SvgPicture, PlacesEveryGlyphAndRuleWhereTheLayoutPutIt) {
  const Formula formula = LayOut(GetParam());
  const render::Style style;
  const std::string path = TempPath("picture.svg");
  render::Draw(formula, style, path);
  const std::string svg = ReadFile(path);

  const std::vector<std::string> root = Tags(svg, "<svg ");
  ASSERT_EQ(root.size(), 1u);
  EXPECT_NEAR(Number(Attribute(root[0], "width")), render::PictureWidth(formula, style), 0.01);
  EXPECT_NEAR(Number(Attribute(root[0], "height")), render::PictureHeight(formula, style), 0.01);

  const std::vector<std::string> uses = Tags(svg, "<use ");
  const std::vector<Point> origins = GlyphOrigins(formula, style.margin);
  ASSERT_EQ(uses.size(), origins.size()) << svg;
  for (size_t i = 0; i < origins.size(); ++i) {
    EXPECT_EQ(Attribute(uses[i], "xlink:href").rfind("#glyph", 0), 0u) << uses[i];
    EXPECT_NEAR(Number(Attribute(uses[i], "x")), origins[i].x, 0.01) << "glyph " << i;
    EXPECT_NEAR(Number(Attribute(uses[i], "y")), origins[i].y, 0.01) << "glyph " << i;
  }

  // The drawing itself, after the glyph outlines: its paths are the rules.
  std::vector<std::array<double, 4>> rects;
  for (const std::string& drawn : Tags(svg.substr(svg.find("id=\"surface")), "<path ")) {
    for (const auto& rect : Rectangles(Attribute(drawn, "d"))) rects.push_back(rect);
  }
  ASSERT_EQ(rects.size(), formula.rules.size()) << svg;
  for (size_t i = 0; i < formula.rules.size(); ++i) {
    const render::RuleLine& rule = formula.rules[i];
    const auto [left, top, right, bottom] = rects[i];
    EXPECT_NEAR(left, style.margin + rule.x, 0.01) << "rule " << i;
    EXPECT_NEAR(right, style.margin + rule.x + rule.length, 0.01) << "rule " << i;
    EXPECT_NEAR((top + bottom) / 2, style.margin + rule.y, 0.01) << "rule " << i;
    EXPECT_NEAR(bottom - top, formula.ruleThickness, 0.01) << "rule " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Formulas, SvgPicture,
                         testing::Values("x", "x_{i}^{2}", "\\frac{a+b}{c}",
                                         "\\sqrt{\\frac{1}{2}}", "\\sum_{k=1}^{n}{k}+\\int{x}",
                                         "\\frac{\\sqrt{a}}{\\frac{b}{c}}\n\ny=\\alpha"));

// A PNG read back: its pixels, ARGB premultiplied.
class Png {
 public:
  explicit Png(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  uint32_t At(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  bool Inked(int x, int y) const { return (At(x, y) >> 24) != 0; }
  // The pixels with any ink.
  Rect InkBox() const {
    int left = width(), top = height(), right = -1, bottom = -1;
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        if (!Inked(x, y)) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
    if (right < 0) return {};
    return {double(left), double(top), double(right - left), double(bottom - top)};
  }

 private:
  cairo_surface_t* surface_;
};

Rect UnionOfInk(const Formula& formula, double margin) {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (const render::PlacedLabel& label : formula.labels) {
    const Rect ink = label.Ink();
    left = std::min(left, ink.x);
    top = std::min(top, ink.y);
    right = std::max(right, ink.right());
    bottom = std::max(bottom, ink.bottom());
  }
  for (const render::RuleLine& rule : formula.rules) {
    left = std::min(left, rule.x);
    right = std::max(right, rule.x + rule.length);
    top = std::min(top, rule.y - formula.ruleThickness / 2);
    bottom = std::max(bottom, rule.y + formula.ruleThickness / 2);
  }
  return {margin + left, margin + top, right - left, bottom - top};
}

TEST(PngPicture, HasInkInsideTheFormulasBoxAndNoneInTheMargin) {
  for (const char* tex : {"x", "\\frac{x^{2}+1}{\\sqrt{y}}", "\\sum_{i=1}^{n}{i^2}\n\\int{f}"}) {
    const Formula formula = LayOut(tex);
    const render::Style style;
    const std::string path = TempPath("picture.png");
    render::Draw(formula, style, path);
    const Png png(path);
    ASSERT_TRUE(png.ok()) << tex;
    EXPECT_EQ(png.width(), static_cast<int>(std::ceil(render::PictureWidth(formula, style))));
    EXPECT_EQ(png.height(), static_cast<int>(std::ceil(render::PictureHeight(formula, style))));
    const Rect pixels = png.InkBox();
    ASSERT_GT(pixels.width, 0) << tex;
    const Rect box{style.margin, style.margin, formula.width, formula.height};
    EXPECT_GE(pixels.x, std::floor(box.x)) << tex;
    EXPECT_GE(pixels.y, std::floor(box.y)) << tex;
    EXPECT_LE(pixels.right(), std::ceil(box.right())) << tex;
    EXPECT_LE(pixels.bottom(), std::ceil(box.bottom())) << tex;
    // The ink drawn is the ink measured, to the pixel.
    const Rect measured = UnionOfInk(formula, style.margin);
    EXPECT_NEAR(pixels.x, measured.x, 1) << tex;
    EXPECT_NEAR(pixels.y, measured.y, 1) << tex;
    EXPECT_NEAR(pixels.right(), measured.right(), 1) << tex;
    EXPECT_NEAR(pixels.bottom(), measured.bottom(), 1) << tex;
  }
}

TEST(PngPicture, CoversLabelsTheLayoutLeavesOutsideTheFormulasBox) {
  // A fraction without its denominator: the layout never reaches the
  // numerator, which stays above the formula's top edge, and the formula
  // itself is 0 wide.
  const Formula formula = LayOut("\\frac{x+y}");
  ASSERT_EQ(formula.width, 0);
  ASSERT_LT(formula.Bounds().y, 0);
  const render::Style style;
  const std::string path = TempPath("outside.png");
  render::Draw(formula, style, path);
  const Png png(path);
  ASSERT_TRUE(png.ok());
  const Rect pixels = png.InkBox();
  ASSERT_GT(pixels.width, 0);
  EXPECT_GE(pixels.x, std::floor(style.margin));
  EXPECT_GE(pixels.y, std::floor(style.margin));
  EXPECT_LE(pixels.right(), png.width() - std::floor(style.margin));
  EXPECT_LE(pixels.bottom(), png.height() - std::floor(style.margin));
}

TEST(PngPicture, DrawsTheFractionBarAcrossItsWholeLength) {
  const Formula formula = LayOut("\\frac{a+b+c}{d}");
  const render::Style style;
  const std::string path = TempPath("bar.png");
  render::Draw(formula, style, path);
  const Png png(path);
  ASSERT_TRUE(png.ok());
  const render::RuleLine& bar = formula.rules.at(0);
  const int y = static_cast<int>(std::floor(style.margin + bar.y));
  const int from = static_cast<int>(std::ceil(style.margin + bar.x));
  const int to = static_cast<int>(std::floor(style.margin + bar.x + bar.length));
  for (int x = from; x < to; ++x) EXPECT_TRUE(png.Inked(x, y)) << x;
  EXPECT_FALSE(png.Inked(from - 2, y));
  EXPECT_FALSE(png.Inked(to + 1, y));
}

TEST(PngPicture, PaintsTheColoursAsked) {
  const Formula formula = LayOut("\\frac{1}{2}");
  render::Style style;
  style.foreground = render::ParseColor("#0000ff");
  style.background = render::ParseColor("#ff000080");
  const std::string path = TempPath("colours.png");
  render::Draw(formula, style, path);
  const Png png(path);
  ASSERT_TRUE(png.ok());
  const uint32_t corner = png.At(0, 0);
  EXPECT_EQ(corner >> 24, 0x80u);            // alpha
  EXPECT_EQ((corner >> 16) & 0xFF, 0x80u);   // red, premultiplied
  EXPECT_EQ(corner & 0xFFFF, 0u);            // no green or blue
  const render::RuleLine& bar = formula.rules.at(0);
  const uint32_t middle = png.At(static_cast<int>(style.margin + bar.x + bar.length / 2),
                                 static_cast<int>(style.margin + bar.y));
  EXPECT_GT(middle & 0xFF, 0x40u) << std::hex << middle;  // blue ink over the red
  // Without a background the corner is transparent.
  render::Draw(formula, render::Style{}, path);
  const Png plain(path);
  EXPECT_EQ(plain.At(0, 0), 0u);
}

TEST(PdfPicture, IsOnePageOfThePicturesSize) {
  const Formula formula = LayOut("\\sqrt{\\frac{a}{b}}=\\sum_{k}{k}");
  const render::Style style;
  const std::string path = TempPath("picture.pdf");
  render::Draw(formula, style, path);
  const std::string pdf = ReadFile(path);
  ASSERT_GT(pdf.size(), 100u);
  EXPECT_EQ(pdf.substr(0, 7), "%PDF-1.");
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  const size_t box = pdf.find("/MediaBox [");
  ASSERT_NE(box, std::string::npos);
  std::istringstream numbers(pdf.substr(box + 11, 64));
  double left = -1, top = -1, width = 0, height = 0;
  numbers >> left >> top >> width >> height;
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
  EXPECT_NEAR(width, render::PictureWidth(formula, style), 0.01);
  EXPECT_NEAR(height, render::PictureHeight(formula, style), 0.01);
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
       at = pdf.find("/Type /Page", at + 1)) {
    pages += pdf.compare(at, 12, "/Type /Pages") == 0 ? 0 : 1;
  }
  EXPECT_EQ(pages, 1);
  // Both fonts' glyphs are embedded.
  EXPECT_NE(pdf.find("/FontFile"), std::string::npos);
}

TEST(Draw, RefusesAPathItCannotWriteAndLeavesNothing) {
  const Formula formula = LayOut("x");
  const std::string missing = TempPath("no-such-dir/x.png");
  try {
    render::Draw(formula, render::Style{}, missing);
    FAIL();
  } catch (const render::Error& error) {
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
  }
  EXPECT_THROW(render::Draw(formula, render::Style{}, TempPath("x.gif")), render::Error);
  EXPECT_FALSE(std::filesystem::exists(TempPath("x.gif")));
  // A name for /dev/full, which opens but takes no byte: the write fails and
  // the name is removed.
  const std::string full = TempPath("full.svg");
  std::filesystem::remove(full);
  std::filesystem::create_symlink("/dev/full", full);
  EXPECT_THROW(render::Draw(formula, render::Style{}, full), render::Error);
  EXPECT_FALSE(std::filesystem::is_symlink(full));
}

TEST(Draw, RefusesPicturesBeyondTheLimit) {
  const Formula formula = render::LayOut(Fonts(), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 2000);
  try {
    render::Draw(formula, render::Style{}, TempPath("huge.png"));
    FAIL();
  } catch (const render::Error& error) {
    EXPECT_NE(std::string(error.what()).find("32000"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(TempPath("huge.png")));
  // Within the sides' limit, but too many pixels to hold as an image; an SVG
  // of the same size is fine.
  const Formula wide =
      render::LayOut(Fonts(), std::string(40, 'x') + std::string(30, '\n') + "x", 600);
  ASSERT_LT(render::PictureWidth(wide, render::Style{}), render::kMaxPictureSize);
  ASSERT_LT(render::PictureHeight(wide, render::Style{}), render::kMaxPictureSize);
  EXPECT_THROW(render::Draw(wide, render::Style{}, TempPath("many.png")), render::Error);
  EXPECT_NO_THROW(render::Draw(wide, render::Style{}, TempPath("many.svg")));
}

TEST(ParseColor, ReadsHexAndTransparentAndRefusesTheRest) {
  const render::Color c = render::ParseColor("#ff8000");
  EXPECT_DOUBLE_EQ(c.red, 1);
  EXPECT_NEAR(c.green, 128 / 255.0, 1e-9);
  EXPECT_DOUBLE_EQ(c.alpha, 1);
  EXPECT_DOUBLE_EQ(render::ParseColor("#00000000").alpha, 0);
  EXPECT_DOUBLE_EQ(render::ParseColor("transparent").alpha, 0);
  for (const char* bad : {"", "#", "red", "#12345", "#1234567", "#gg0000", "ff0000"}) {
    EXPECT_THROW(render::ParseColor(bad), render::Error) << bad;
  }
}

}  // namespace

// Drawing a formula of 20 tokens, side by side: the layout alone with fixed
// sizes, measuring with the real fonts (shaping every label, then the
// layout), and the whole picture (measuring, drawing and encoding a PNG).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "render/draw.h"
#include "render/font_files.h"
#include "render/formula.h"
#include "texcalc2.h"

namespace {

// 20 tokens: \ frac { x ^ { 2 } + 1 } { \ sqrt { y } } = \ alpha
constexpr std::string_view kFormula = "\\frac{x^{2}+1}{\\sqrt{y}}=\\alpha";

const render::FontSet& Fonts() {
  static const render::FontSet fonts(render::FindFontFile(render::kMathFont),
                                     render::FindFontFile(render::kFallbackFont));
  return fonts;
}

int FixedSize(void*, const texcalc_label* label, int32_t* width, int32_t* height) {
  *width = static_cast<int32_t>(10 * label->length);
  *height = 20;
  return 0;
}

void BM_RenderLayoutAlone(benchmark::State& state) {
  for (auto _ : state) {
    texcalc_layout* layout = nullptr;
    texcalc_layout_create(kFormula.data(), kFormula.size(), &layout);
    int32_t width = 0, height = 0;
    benchmark::DoNotOptimize(texcalc_layout_measure(layout, FixedSize, nullptr, &width, &height));
    texcalc_layout_free(layout);
  }
}
BENCHMARK(BM_RenderLayoutAlone);

void BM_RenderMeasureWithFonts(benchmark::State& state) {
  const render::FontSet& fonts = Fonts();
  for (auto _ : state) benchmark::DoNotOptimize(render::LayOut(fonts, kFormula, 20));
}
BENCHMARK(BM_RenderMeasureWithFonts);

void BM_RenderToPng(benchmark::State& state) {
  const render::FontSet& fonts = Fonts();
  std::FILE* sink = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    render::DrawToFile(render::LayOut(fonts, kFormula, 20), render::Style{}, render::Format::kPng,
                       sink);
  }
  std::fclose(sink);
}
BENCHMARK(BM_RenderToPng);

}  // namespace

// Fuzz target for the label protocol: the TeX text runs up to the first zero
// byte; the bytes after it play the host, choosing for every label the buffer
// length it reads the text with and the width and height it reports
// (negative and near-overflow sizes included), and whether it passes null
// output pointers. Indices just outside the range are tried as well.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "fuzz/entry_point.h"
#include "fuzz/fuzz_input.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A size as a host may report it: mostly ordinary, sometimes absurd.
int32_t HostSize(uint8_t byte, int32_t ordinary) {
  switch (byte) {
    case 0:
      return ordinary;
    case 251:
      return -1;
    case 252:
      return kMax;
    case 253:
      return kMin;
    case 254:
      return 1 << 30;
    case 255:
      return -(1 << 30);
    default:
      return byte;
  }
}

int32_t BufferLength(uint8_t byte) {
  if (byte == 255) return -1;
  if (byte == 254) return kMin;
  return byte == 0 ? 64 : byte % 8;
}

void ReadLabelTexts(fuzzinput::ByteReader& host, int32_t labels) {
  std::vector<uint16_t> buffer(64);
  for (int32_t i = 0; i < labels; ++i) {
    const int32_t length = BufferLength(host.Next());
    const bool nulls = (host.Next() & 1) != 0;
    int32_t sup = -7, sub = -7;
    const int32_t written = DLL_tex2label_GetLabelText(
        i, nulls ? nullptr : buffer.data(), length, nulls ? nullptr : &sup, nulls ? nullptr : &sub);
    fuzzinput::Require(written >= 0 && written <= (length > 0 ? length : 0));
    if (!nulls) fuzzinput::Require(sup >= 0 && sub >= 0);
    const int32_t width = HostSize(host.Next(), 8 * (written + 1));
    const int32_t height = HostSize(host.Next(), 16);
    fuzzinput::Require(DLL_tex2label_SetLabelSize(i, width, height));
  }
  int32_t sup = -7, sub = -7;
  uint16_t unit = 0;
  for (int32_t bad : {labels, -1, kMax, kMin}) {
    fuzzinput::Require(DLL_tex2label_GetLabelText(bad, &unit, 1, &sup, &sub) == -1);
    fuzzinput::Require(sup == 0 && sub == 0);
    fuzzinput::Require(!DLL_tex2label_SetLabelSize(bad, 1, 1));
  }
}

void ReadLayout(int32_t labels, bool nulls) {
  int32_t w = 0, h = 0, x = 0, y = 0;
  for (int32_t i = 0; i < labels; ++i) {
    fuzzinput::Require(nulls ? DLL_tex2label_GetLabelData(i, nullptr, nullptr, nullptr, nullptr)
                             : DLL_tex2label_GetLabelData(i, &w, &h, &x, &y));
  }
  const int32_t lines = DLL_tex2label_GetLabelLineNum();
  fuzzinput::Require(lines >= 0);
  for (int32_t i = 0; i < lines; ++i) {
    fuzzinput::Require(nulls ? DLL_tex2label_GetLabelLineData(i, nullptr, nullptr, nullptr)
                             : DLL_tex2label_GetLabelLineData(i, &x, &y, &w));
  }
  for (int32_t bad : {labels, -1, kMin}) {
    fuzzinput::Require(!DLL_tex2label_GetLabelData(bad, &w, &h, &x, &y));
  }
  fuzzinput::Require(!DLL_tex2label_GetLabelLineData(lines, &x, &y, &w));
  fuzzinput::Require(!DLL_tex2label_GetLabelLineData(-1, &x, &y, &w));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::ByteReader host(nullptr, 0);
  const std::string_view text = fuzzinput::SplitAtZero(data, size, &host);
  fuzzinput::Require(DLL_tex2label_Init() != nullptr);
  for (char16_t unit : testsupport::FromUtf8(text)) {
    fuzzinput::Require(DLL_tex2label_SetCode(unit));
  }
  fuzzinput::Require(DLL_tex2label_InitLabel());
  const int32_t labels = DLL_tex2label_GetLabelNum();
  fuzzinput::Require(labels >= 0);
  ReadLabelTexts(host, labels);
  const bool nulls = (host.Next() & 1) != 0;
  int32_t width = 0, height = 0;
  const bool placed = nulls ? DLL_tex2label_ConstructLabel(nullptr, nullptr)
                            : DLL_tex2label_ConstructLabel(&width, &height);
  fuzzinput::Require(placed || labels == 0);
  if (placed) ReadLayout(labels, nulls);
  // A second round on the same text: the layout forgets the first one.
  fuzzinput::Require(DLL_tex2label_InitLabel());
  fuzzinput::Require(DLL_tex2label_GetLabelNum() == labels);
  return 0;
}

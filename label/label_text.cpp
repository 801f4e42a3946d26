/*
 * Turns the token at a position into the units to draw, choosing by its first unit: a run is
 * copied, and a command's name is looked up among a few symbols and copied if it is not there.
 */
#include "label/label_text.h"

#include <algorithm>
#include <string_view>

namespace label {

namespace {

struct Symbol {
  std::u16string_view name;
  char16_t unit;
};

constexpr Symbol kSymbols[] = {
    {u"sqrt", u'\u221A'}, {u"sum", u'\u03A3'}, {u"int", u'\u222B'}, {u"times", u'\u00D7'}};

// Copies at most bufferLength units of the text from pos.
int32_t CopyUnits(const TexText& text, uint32_t pos, uint32_t length, uint16_t* buffer,
                  int32_t bufferLength) {
  // bufferLength must not be negative, as the cast would make it a huge bound; WriteLabelText
  // checks this first.
  const uint32_t count = std::min(length, static_cast<uint32_t>(bufferLength));
  for (uint32_t i = 0; i < count; ++i) buffer[i] = text[pos + i];
  return static_cast<int32_t>(count);
}

}  // namespace

int32_t WriteLabelText(const TexText& text, uint32_t pos, uint16_t* buffer,
                       int32_t bufferLength) {
  if (buffer == nullptr || bufferLength < 1) return 0;
  if (text[pos] != u'\\')
    return CopyUnits(text, pos, text.TokenEnd(pos) - pos, buffer, bufferLength);
  const uint32_t q = text.NextTokenAfter(pos);
  // A backslash with no name after it yields no text.
  if (q >= text.Length()) return 0;
  const uint32_t nameLength = text.TokenEnd(q) - q;
  const std::u16string_view name = std::u16string_view(text).substr(q, nameLength);
  for (const Symbol& symbol : kSymbols) {
    // The whole name must match, so \sum becomes one unit but \summ is copied as its four letters.
    if (name == symbol.name) {
      buffer[0] = symbol.unit;
      return 1;
    }
  }
  // A short buffer cuts the name without notice: alpha with room for 3 gives alp and returns 3.
  return CopyUnits(text, q, nameLength, buffer, bufferLength);
}

}  // namespace label

/*
 * Converts between UTF-8, UTF-16 and code points, one code point at a time. Strict reading goes
 * through DecodeOne, which moves the caller's index only on success, so its loops either advance
 * or give up without a partial result. Writing cannot reject a value: AppendUtf8 and AppendUtf16
 * put U+FFFD for what they do not encode, though AppendUtf16 lets a surrogate half through.
 */
#include "text/utf.h"

#include "text/utf8_bytes.h"

namespace text {

namespace {

// The length of a UTF-8 sequence from its lead byte, 0 for a byte that
// cannot lead one.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up end here.
  return 0;
}

// The next code point at bytes[i], advancing i; nothing when it is not strict UTF-8.
std::optional<char32_t> DecodeOne(std::string_view bytes, size_t& i) {
  static constexpr char32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // The least value each length may carry: C0 80 decodes to 0, below 0x80, so it fails as
  // overlong.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const size_t length = SequenceLength(static_cast<unsigned char>(bytes[i]));
  // With i below the size the subtraction cannot wrap, and a cut-off sequence stops here before
  // the loop reads past the end.
  if (length == 0 || length > bytes.size() - i) return std::nullopt;
  char32_t c = static_cast<unsigned char>(bytes[i]) & kLeadMask[length];
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3Fu);
  }
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i += length;
  return c;
}

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

bool IsEncodable(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
  std::u16string units;
  // Enough for any input, since no sequence yields more units than it has bytes.
  units.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const std::optional<char32_t> c = DecodeOne(bytes, i);
    if (!c) return std::nullopt;
    AppendUtf16(*c, units);
  }
  return units;
}

std::optional<std::u32string> Utf8ToCodePoints(std::string_view bytes) {
  std::u32string codes;
  codes.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const std::optional<char32_t> c = DecodeOne(bytes, i);
    if (!c) return std::nullopt;
    codes.push_back(*c);
  }
  return codes;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (!DecodeOne(bytes, i)) return false;
  }
  return true;
}

std::string CodePointsToUtf8(std::u32string_view codes) {
  std::string out;
  out.reserve(codes.size());
  for (const char32_t c : codes) AppendUtf8(c, out);
  return out;
}

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // U+1F600 less 0x10000 is 0xF600: the top bits 0x3D give 0xD83D, the low ten 0x200 give
    // 0xDE00.
    out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
}

char32_t NextUtf16(std::u16string_view units, size_t& i) {
  // The caller must keep i below the size.
  const char32_t c = units[i++];
  if (IsHighSurrogate(c) && i < units.size() && IsLowSurrogate(units[i])) {
    return 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00u);
  }
  return c;
}

void AppendUtf8(char32_t c, std::string& out) {
  AppendUtf8Bytes(IsEncodable(c) ? c : U'\uFFFD', out);
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size();) AppendUtf8(NextUtf16(units, i), out);
  return out;
}

}  // namespace text

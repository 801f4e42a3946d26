// Conversions between UTF-8, UTF-16 units and code points: the one place
// that encodes and decodes them. Decoding UTF-8 is strict; encoding never
// fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// Strict UTF-8 as UTF-16 units; nothing when a sequence is malformed,
// truncated, overlong, a surrogate or beyond U+10FFFF.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes);

// UTF-16 units as UTF-8; a surrogate half without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

// Strict UTF-8 as code points; nothing when a sequence is malformed.
std::optional<std::u32string> Utf8ToCodePoints(std::string_view bytes);

// Whether the bytes are strict UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Code points as UTF-8; a surrogate or a value above U+10FFFF becomes U+FFFD.
std::string CodePointsToUtf8(std::u32string_view codes);

// Appends the UTF-8 bytes of one code point (U+FFFD for a surrogate or a
// value above U+10FFFF).
void AppendUtf8(char32_t c, std::string& out);

// Appends one code point as UTF-16: one unit up to U+FFFF (a surrogate half
// stays as it is), a surrogate pair above, U+FFFD above U+10FFFF.
void AppendUtf16(char32_t c, std::u16string& out);

// Decodes the code point at units[i] and advances i past it; a surrogate
// half without its partner is returned as it stands.
char32_t NextUtf16(std::u16string_view units, size_t& i);

}  // namespace text

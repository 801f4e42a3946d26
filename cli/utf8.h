// UTF-8 at the terminal, UTF-16 units at the library's interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Strict UTF-8 as UTF-16 units; nothing when a sequence is malformed,
// truncated, overlong, a surrogate or beyond U+10FFFF.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes);

// UTF-16 units as UTF-8; a surrogate half without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

// Appends the UTF-8 bytes of one code point.
void AppendUtf8(char32_t c, std::string& out);

}  // namespace cli

// texcalc tex [TEXT]: converts plain-text formulas to TeX through the
// library's exported converter functions, as a host application does. With
// TEXT it converts that argument (line feeds in it separate lines); without,
// it converts each line of standard input on its own and prints one line of
// TeX per line. Text is read and written as UTF-8; the library works on
// UTF-16 units, so the conversion between the two happens here.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "texcalc.h"

namespace cli {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

const char kUsage[] =
    "usage: texcalc tex [--] [TEXT]\n"
    "Converts a plain-text formula to TeX: a/b, x^2 +1, \xE2\x88\x9A"
    "2, 2*3, sin x,\n"
    "\xCE\xA3 i=1 n i^2, \xE2\x88\xAB 0 1 x^2 dx. Without TEXT, converts each line of standard "
    "input.\n";

// The length of the UTF-8 sequence that the byte b starts; 0 for a byte that
// starts none.
size_t SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b < 0xE0) return 2;
  if (b >= 0xE0 && b < 0xF0) return 3;
  if (b >= 0xF0 && b < 0xF5) return 4;
  return 0;
}

// The length of the well-formed sequence at i, with its code point in c; 0
// when the bytes there are not one (truncated, overlong, a surrogate).
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t& c) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  const size_t length = SequenceLength(b);
  if (length == 0 || length > bytes.size() - i) return 0;
  c = length == 1 ? b : static_cast<char32_t>(b & (0x7F >> length));
  for (size_t k = 1; k < length; ++k) {
    const auto t = static_cast<unsigned char>(bytes[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    c = (c << 6) | (t & 0x3Fu);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// UTF-8 to UTF-16 units; a malformed byte becomes U+FFFD.
std::u16string ToUnits(std::string_view bytes) {
  std::u16string units;
  for (size_t i = 0; i < bytes.size();) {
    char32_t c = 0;
    const size_t length = DecodeUtf8(bytes, i, c);
    if (length == 0) c = kReplacement;
    i += length == 0 ? 1 : length;
    if (c >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  return units;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 units to UTF-8; a surrogate half without its partner becomes U+FFFD.
std::string ToUtf8(std::u16string_view units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// Init, one SetCode per unit, Convert, and the result read unit by unit.
bool Convert(std::string_view text, std::string& tex) {
  if (DLL_text2tex_Init() == nullptr) return false;
  for (const char16_t unit : ToUnits(text)) DLL_text2tex_SetCode(unit);
  if (!DLL_text2tex_Convert()) return false;
  std::u16string units;
  while (DLL_text2tex_GetResultCodeSize() > 0) {
    units += static_cast<char16_t>(DLL_text2tex_GetResultCode());
  }
  tex = ToUtf8(units);
  return true;
}

int Fail(const char* message) {
  std::fprintf(stderr, "texcalc tex: %s (try texcalc tex --help)\n", message);
  return 2;
}

int ConvertAndPrint(std::string_view text) {
  std::string tex;
  if (!Convert(text, tex)) {
    std::fputs("texcalc tex: the converter could not be created\n", stderr);
    return 1;
  }
  std::cout << tex << '\n';
  return 0;
}

int ConvertStandardInput() {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (const int status = ConvertAndPrint(line); status != 0) return status;
  }
  return 0;
}

}  // namespace

// argv[0] is "tex". Options come before the text: --help (or -h) prints the
// usage, "--" ends the options so that a text may start with "--". A single
// "-" is text, since formulas often start with a minus.
int RunConverter(int argc, char** argv) {
  int first = 1;
  if (first < argc &&
      (std::strcmp(argv[first], "--help") == 0 || std::strcmp(argv[first], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (first < argc && std::strcmp(argv[first], "--") == 0) {
    ++first;
  } else if (first < argc && std::strncmp(argv[first], "--", 2) == 0) {
    return Fail("unknown option");
  }
  if (argc - first > 1) return Fail("give the text as one argument, quoted");
  if (argc - first == 1) return ConvertAndPrint(argv[first]);
  return ConvertStandardInput();
}

}  // namespace cli

#include "text/char_classes.h"

namespace text {

int32_t CalcCharClass(char32_t c) {
  switch (c) {
    case 0x000A:
    case 0x000D:
    case 0x0020:
    case 0x3000:
      return 0;
    case 0x002E:
    case 0xFF0E:
    case 0x002C:
      return 2;
    default:
      break;
  }
  if ((c >= U'0' && c <= U'9') || (c >= 0xFF10 && c <= 0xFF19)) return 2;
  return 1;
}

int32_t ConverterCharClass(char32_t c) {
  switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000D:
    case 0x0020:
    case 0x3000:
      return 0;
    case U'=':
    case 0xFF1D:
    case 0x2252:
    case U'+':
    case U'-':
    case 0xFF0B:
    case 0xFF0D:
    case U'*':
    case 0x00D7:
    case 0x00F7:
    case U'/':
    case U'^':
    case U'_':
    case 0x03A3:
    case 0x222B:
    case 0x221A:
    case U'{':
    case U'}':
    case U'(':
    case U')':
    case U'[':
    case U']':
      return 1;
    default:
      return c >= 0xE000 ? 1 : 2;
  }
}

int32_t LabelCharClass(char32_t c) {
  switch (c) {
    case 0x000A:
    case 0x000D:
    case 0x0020:
      return 0;
    case U'\\':
    case U'{':
    case U'}':
    case U'^':
    case U'_':
      return 1;
    default:
      return 2;
  }
}

}  // namespace text

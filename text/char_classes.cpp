/*
 * One stateless switch sorts a converter character into blank, single or run; IsBlank in the
 * operand scans takes its blanks from here too.
 */
#include "text/char_classes.h"

namespace text {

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
      // Function codes, at U+E000 and up, land here as tokens of their own.
      return c >= 0xE000 ? 1 : 2;
  }
}

}  // namespace text

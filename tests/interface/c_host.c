/* A complete minimal host in C: it sends one line to the calculator, one
 * UTF-16 unit per call, and reads the result back the same way. */
#include <stdio.h>

#include "texcalc.h"

static int calculate(const char* line) {
  if (DLL_zodezod_Init() == NULL) return 1;
  for (const char* p = line; *p != '\0'; ++p) DLL_zodezod_SetCode((uint32_t)(unsigned char)*p);
  if (!DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0)) return 1;
  int32_t expected = DLL_zodezod_GetResultCodeSize();
  int32_t read = 0;
  while (DLL_zodezod_GetResultCodeSize() > 0) {
    uint16_t unit = DLL_zodezod_GetResultCode();
    putchar(unit < 0x80 ? (int)unit : '?'); /* a real host decodes UTF-16 */
    ++read;
  }
  putchar('\n');
  return read == expected && DLL_zodezod_GetResultCode() == 0 ? 0 : 1;
}

int main(void) { return calculate("1+2="); }

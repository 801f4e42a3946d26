/* A complete minimal host in C: it sends one line to the calculator, one
 * UTF-16 unit per call, reads the result back the same way, and checks it. */
#include <stdio.h>
#include <string.h>

#include "texcalc.h"

/* Calculates `line` (ASCII) and writes the result, as ASCII with '?' for
 * any other unit, to `out`. Returns 0 on success. */
static int calculate(const char* line, char* out, size_t size) {
  if (DLL_zodezod_Init() == NULL) return 1;
  for (const char* p = line; *p != '\0'; ++p) DLL_zodezod_SetCode((uint32_t)(unsigned char)*p);
  /* 10 fraction digits, powers of ten from 10^15 and below 10^-10, e a
     letter, definitions kept, Simpson's rule with 1000 steps, no marker */
  if (!DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0)) return 1;
  size_t n = 0;
  while (DLL_zodezod_GetResultCodeSize() > 0) {
    uint32_t unit = DLL_zodezod_GetResultCode();
    if (n + 1 < size) out[n++] = unit < 0x80 ? (char)unit : '?'; /* a real host decodes UTF-16 */
  }
  out[n] = '\0';
  return DLL_zodezod_GetResultCode() == 0 ? 0 : 1;
}

int main(void) {
  char result[64];
  if (calculate("1+2=", result, sizeof result) != 0) return 1;
  printf("%s\n", result);
  return strcmp(result, "1+2= 3") == 0 ? 0 : 1;
}

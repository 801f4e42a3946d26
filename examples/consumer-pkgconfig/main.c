/* Links the installed library through pkg-config and reads a status text. */
#include <stdio.h>
#include <string.h>

#include <texcalc2.h>

int main(void) {
  const char* text = texcalc_status_text(TEXCALC_ERROR_INVALID_UTF8);
  if (text == NULL || strcmp(text, "the text is not valid UTF-8") != 0) return 1;
  printf("texcalc %s: %s\n", texcalc_version(), text);
  return 0;
}

/* Links the installed library through find_package(texcalc), checks that the
 * library it loads is the one its header describes, and calculates a
 * worksheet of two lines. */
#include <stdio.h>
#include <string.h>

#include <texcalc2.h>

int main(void) {
  static const char sheet[] = "1+2=\n2^{10}=";
  static const char expected[] = "1+2= 3\n2^{10}= 1024";
  if (texcalc_version_number() != TEXCALC_VERSION_NUMBER) {
    fprintf(stderr, "header %s, library %s\n", TEXCALC_VERSION_STRING, texcalc_version());
    return 1;
  }
  texcalc_calculator* calculator = NULL;
  texcalc_status status = texcalc_calculator_create(&calculator);
  const char* result = NULL;
  size_t length = 0;
  if (status == TEXCALC_OK) status = texcalc_calculate(calculator, sheet, strlen(sheet));
  if (status == TEXCALC_OK) status = texcalc_calculator_result(calculator, &result, &length);
  int matches = status == TEXCALC_OK && length == strlen(expected) &&
                memcmp(result, expected, length) == 0;
  if (status != TEXCALC_OK) {
    fprintf(stderr, "texcalc: %s\n", texcalc_status_text(status));
  } else {
    printf("texcalc %s: %.*s\n", texcalc_version(), (int)length, result);
  }
  texcalc_calculator_free(calculator);
  return matches ? 0 : 1;
}

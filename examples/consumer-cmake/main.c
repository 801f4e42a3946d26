/* Links the installed library through find_package(texcalc) and checks that
 * the library it loads is the one its header describes. */
#include <stdio.h>
#include <string.h>

#include <texcalc2.h>

int main(void) {
  if (texcalc_version_number() != TEXCALC_VERSION_NUMBER) {
    fprintf(stderr, "header %s, library %s\n", TEXCALC_VERSION_STRING, texcalc_version());
    return 1;
  }
  if (strcmp(texcalc_version(), TEXCALC_VERSION_STRING) != 0) return 1;
  printf("texcalc %s\n", texcalc_version());
  return 0;
}

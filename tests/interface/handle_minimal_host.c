/* A minimal host of the handle interface: calculates a worksheet, prints
 * every line with what became of it, and converts typed text to TeX. */
#include <stdio.h>
#include <string.h>

#include "texcalc2.h"

/* Runs one worksheet through a calculator handle, reads the result back line by line, and then
   converts a text without a handle. Each step runs only while status is TEXCALC_OK, so the first
   failure falls through to the single place that frees the handle. This table is indexed directly
   by line.status, so its order must match the TEXCALC_LINE_ values. */
static const char* const kLineStatus[] = {"computed", "as typed", "not computed",
                                          "approximate", "limit"};

static int fail(const char* what, texcalc_status status) {
  fprintf(stderr, "%s: %s\n", what, texcalc_status_text(status));
  return 1;
}

int main(void) {
  const char* worksheet = "x = 2\nx^2 + 1 =\n\\frac{1}{3} =\ny + 1 =";
  texcalc_calculator* calculator = NULL;
  texcalc_options options;
  texcalc_status status;
  size_t count = 0;
  size_t i;
  char* tex = NULL;
  size_t tex_length = 0;

  /* Integer division drops the last two digits, so versions that differ only there are accepted:
     205 and 217 would both give 2. */
  if (texcalc_version_number() / 100 != TEXCALC_VERSION_NUMBER / 100) {
    fprintf(stderr, "built for texcalc %s, loaded %s\n", TEXCALC_VERSION_STRING,
            texcalc_version());
    return 1;
  }

  status = texcalc_calculator_create(&calculator);
  if (status != TEXCALC_OK) return fail("create", status);

  texcalc_options_default(&options);
  options.fraction_digits = 4;
  status = texcalc_calculator_set_options(calculator, &options);
  if (status == TEXCALC_OK) status = texcalc_calculate(calculator, worksheet, strlen(worksheet));
  if (status == TEXCALC_OK) status = texcalc_calculator_line_count(calculator, &count);
  for (i = 0; status == TEXCALC_OK && i < count; ++i) {
    texcalc_line line;
    status = texcalc_calculator_line(calculator, i, &line);
    if (status != TEXCALC_OK) break;
    printf("%.*s\t[%s", (int)line.length, line.text, kLineStatus[line.status]);
    if (line.reason != TEXCALC_REASON_NONE) {
      /* Reason offsets count from the start of the worksheet, not of the line: the y of the last
         line is at offset 30. */
      printf(": %s at \"%.*s\"", line.reason_text, (int)(line.reason_end - line.reason_start),
             worksheet + line.reason_start);
    }
    printf("]\n");
  }
  texcalc_calculator_free(calculator);
  if (status != TEXCALC_OK) return fail("calculate", status);

  status = texcalc_to_tex("a/b + √2", strlen("a/b + √2"), &tex, &tex_length);
  if (status != TEXCALC_OK) return fail("to_tex", status);
  printf("%.*s\n", (int)tex_length, tex);
  texcalc_free(tex);
  return 0;
}

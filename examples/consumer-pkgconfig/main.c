/* Links the installed library through pkg-config and lays out a fraction:
 * every label measured 8 wide and 20 high, then one rule line, the bar. */
#include <stdio.h>
#include <string.h>

#include <texcalc2.h>

static int measure(void* user_data, const texcalc_label* label, int32_t* width, int32_t* height) {
  (void)user_data;
  (void)label;
  *width = 8;
  *height = 20;
  return 0;
}

int main(void) {
  const char* tex = "\\frac{1}{2}";
  texcalc_layout* layout = NULL;
  texcalc_status status = texcalc_layout_create(tex, strlen(tex), &layout);
  int32_t width = 0;
  int32_t height = 0;
  size_t labels = 0;
  size_t rules = 0;
  if (status == TEXCALC_OK) status = texcalc_layout_measure(layout, measure, NULL, &width, &height);
  if (status == TEXCALC_OK) status = texcalc_layout_label_count(layout, &labels);
  if (status == TEXCALC_OK) status = texcalc_layout_rule_count(layout, &rules);
  texcalc_layout_free(layout);
  if (status != TEXCALC_OK) {
    fprintf(stderr, "texcalc: %s\n", texcalc_status_text(status));
    return 1;
  }
  printf("texcalc %s: %s is %dx%d with %zu labels and %zu rule\n", texcalc_version(), tex,
         (int)width, (int)height, labels, rules);
  return labels == 2 && rules == 1 ? 0 : 1;
}

/* A C99 host of the layout handle (texcalc2.h): it lays out formulas both by
 * setting sizes and through a measuring callback, reads labels, positions and
 * rule lines, and checks the status of every kind of misuse. Each check that
 * fails prints its line; the exit status is the number of failures. */
#include <stdio.h>
#include <string.h>

#include "texcalc2.h"

/* Five scenario functions each create their own handles, drive them through sizing, construction
   and reading, and free them again. They share only this counter: CHECK raises it and lets the
   scenario go on, so one run reports every failed check, and main returns the total. */
static int failures = 0;

/* The condition is evaluated exactly once, so it may hold the call under test; an assert would
   drop that call when NDEBUG is defined. The do/while makes the macro a single statement. */
#define CHECK(condition)                                         \
  do {                                                           \
    if (!(condition)) {                                          \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                \
    }                                                            \
  } while (0)

/* The caller owns the handle and must free it. A failed creation is only counted, and the null
   result is passed on to the caller. */
static texcalc_layout* create(const char* tex) {
  texcalc_layout* layout = NULL;
  CHECK(texcalc_layout_create(tex, strlen(tex), &layout) == TEXCALC_OK);
  CHECK(layout != NULL);
  return layout;
}

/* The length is compared first, so memcmp does not read past expected. The terminator stands after
   the counted bytes and is not part of the length. */
static int text_is(const texcalc_label* label, const char* expected) {
  return label->length == strlen(expected) && memcmp(label->text, expected, label->length) == 0 &&
         label->text[label->length] == '\0';
}

/* \frac{1}{2} with both digits 8 x 20: 1 at (2, 5), 2 at (2, 30), the bar at
 * (2, 27) of length 8, the formula 12 x 50. */
static void lays_out_from_sizes_set(void) {
  texcalc_layout* layout = create("\\frac{1}{2}");
  size_t count = 0;
  CHECK(texcalc_layout_label_count(layout, &count) == TEXCALC_OK && count == 2);
  CHECK(texcalc_layout_set_size(layout, 0, 8, 20) == TEXCALC_OK);
  CHECK(texcalc_layout_set_size(layout, 1, 8, 20) == TEXCALC_OK);
  int32_t width = 0;
  int32_t height = 0;
  CHECK(texcalc_layout_construct(layout, &width, &height) == TEXCALC_OK);
  /* The digits are 8 wide with a margin of 2 on each side: 12. In height, 5 above, 20 for each
     digit and 5 between them make 50. */
  CHECK(width == 12 && height == 50);
  texcalc_label one;
  texcalc_label two;
  CHECK(texcalc_layout_label(layout, 0, &one) == TEXCALC_OK);
  CHECK(texcalc_layout_label(layout, 1, &two) == TEXCALC_OK);
  /* Checked after the second label was read, so the text pointer of the first must still hold
     then. */
  CHECK(text_is(&one, "1") && one.x == 2 && one.y == 5 && one.width == 8 && one.height == 20);
  CHECK(text_is(&two, "2") && two.x == 2 && two.y == 30);
  texcalc_rule rule;
  CHECK(texcalc_layout_rule_count(layout, &count) == TEXCALC_OK && count == 1);
  CHECK(texcalc_layout_rule(layout, 0, &rule) == TEXCALC_OK);
  CHECK(rule.x == 2 && rule.y == 27 && rule.length == 8);
  /* Index 1 equals the rule count, the first one refused. */
  CHECK(texcalc_layout_rule(layout, 1, &rule) == TEXCALC_ERROR_OUT_OF_RANGE);
  texcalc_layout_free(layout);
}

/* Every label 10 wide per byte of text, 20 high at the base and 10 in a
 * script; counts the calls. */
static int measure_by_text(void* user_data, const texcalc_label* label, int32_t* width,
                           int32_t* height) {
  int* calls = (int*)user_data;
  /* Raises the caller's counter, not the pointer. */
  ++*calls;
  *width = (int32_t)(10 * label->length);
  *height = label->superscript_depth + label->subscript_depth > 0 ? 10 : 20;
  return 0;
}

/* x^{2} on one line and \sqrt{y} on the third: the superscript's top is level
 * with x's, and the root's label comes as its symbol, a command. */
static void lays_out_through_a_callback(void) {
  texcalc_layout* layout = create("x^{2}\n\n\\sqrt{y}");
  int calls = 0;
  int32_t width = 0;
  int32_t height = 0;
  CHECK(texcalc_layout_measure(layout, measure_by_text, &calls, &width, &height) == TEXCALC_OK);
  /* One call for each label: x, 2, the root sign and y. */
  CHECK(calls == 4);
  texcalc_label label;
  CHECK(texcalc_layout_label(layout, 1, &label) == TEXCALC_OK);
  CHECK(text_is(&label, "2") && label.superscript_depth == 1 && label.line == 0);
  CHECK(label.x == 10 && label.y == 5);
  CHECK(texcalc_layout_label(layout, 2, &label) == TEXCALC_OK);
  CHECK(text_is(&label, "\xE2\x88\x9A") && label.command == 1 && label.line == 2);
  CHECK(texcalc_layout_label(layout, 3, &label) == TEXCALC_OK);
  /* The root sign is three bytes in UTF-8, so measure_by_text makes it 30 wide and y starts at 30.
     With y's own 10 the line is 40 wide, more than the 20 of the first line. */
  CHECK(text_is(&label, "y") && label.command == 0 && label.x == 30);
  size_t rules = 0;
  CHECK(texcalc_layout_rule_count(layout, &rules) == TEXCALC_OK && rules == 1);
  CHECK(width == 40 && height > 50);
  texcalc_layout_free(layout);
}

static int refuse_second(void* user_data, const texcalc_label* label, int32_t* width,
                         int32_t* height) {
  int* calls = (int*)user_data;
  (void)label;
  *width = 1;
  *height = 1;
  /* Zero on the first call, nonzero on the second, which means refusal. The sizes are filled in
     both times, so only the result can cause the failure. */
  return ++*calls == 2;
}

static void reports_failed_measuring(void) {
  texcalc_layout* layout = create("a b c");
  int calls = 0;
  int32_t width = 77;
  size_t rules = 0;
  CHECK(texcalc_layout_measure(layout, refuse_second, &calls, &width, NULL) ==
        TEXCALC_ERROR_CALLBACK);
  /* The third label is not asked for after the refusal, and the width output keeps its value. */
  CHECK(calls == 2 && width == 77);
  /* No construction has succeeded on this handle, so there are no rules to count. */
  CHECK(texcalc_layout_rule_count(layout, &rules) == TEXCALC_ERROR_WRONG_ORDER);
  texcalc_layout_free(layout);
}

static void refuses_bad_text(void) {
  /* Each breaks another rule of UTF-8: an overlong form, a sequence cut off by the end of the
     text, a surrogate, and a code point above U+10FFFF. */
  const char* bad[] = {"\xC0\x80", "x^{\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
  size_t i;
  for (i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
    texcalc_layout* layout = (texcalc_layout*)&failures; /* must be overwritten with null */
    CHECK(texcalc_layout_create(bad[i], strlen(bad[i]), &layout) == TEXCALC_ERROR_INVALID_UTF8);
    CHECK(layout == NULL);
  }
  {
    texcalc_layout* layout = NULL;
    /* Null text is refused only with a nonzero length; with length 0 it is the empty text, as
       checked below. */
    CHECK(texcalc_layout_create(NULL, 3, &layout) == TEXCALC_ERROR_NULL_ARGUMENT);
    CHECK(layout == NULL);
    CHECK(texcalc_layout_create("x", 1, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  }
  {
    /* The empty text, as null with length 0 or as blanks, has no label. */
    texcalc_layout* empty = NULL;
    texcalc_layout* blanks = create(" \n ");
    int32_t width = 5;
    int calls = 0;
    CHECK(texcalc_layout_create(NULL, 0, &empty) == TEXCALC_OK && empty != NULL);
    CHECK(texcalc_layout_construct(empty, &width, NULL) == TEXCALC_ERROR_EMPTY && width == 5);
    CHECK(texcalc_layout_measure(blanks, measure_by_text, &calls, NULL, NULL) ==
          TEXCALC_ERROR_EMPTY);
    /* The empty text is noticed before any measuring. */
    CHECK(calls == 0);
    CHECK(strcmp(texcalc_status_text(TEXCALC_ERROR_EMPTY), "the text has nothing to lay out") ==
          0);
    /* Handles without labels are still real handles and have to be freed. */
    texcalc_layout_free(empty);
    texcalc_layout_free(blanks);
  }
}

static void refuses_misuse(void) {
  texcalc_layout* layout = create("a b");
  size_t count = 0;
  texcalc_label label;
  texcalc_rule rule;
  CHECK(texcalc_layout_label_count(NULL, &count) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_label_count(layout, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_label(layout, 0, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_label(NULL, 0, &label) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_label(layout, 2, &label) == TEXCALC_ERROR_OUT_OF_RANGE);
  CHECK(texcalc_layout_set_size(NULL, 0, 1, 1) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_set_size(layout, 2, 1, 1) == TEXCALC_ERROR_OUT_OF_RANGE);
  /* Sizes run from 0 to 2^24 - 1; -1 and 1 << 24 are the nearest values outside. */
  CHECK(texcalc_layout_set_size(layout, 0, -1, 1) == TEXCALC_ERROR_INVALID_ARGUMENT);
  CHECK(texcalc_layout_set_size(layout, 0, 1, 1 << 24) == TEXCALC_ERROR_INVALID_ARGUMENT);
  CHECK(texcalc_layout_measure(layout, NULL, NULL, NULL, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_measure(NULL, measure_by_text, NULL, NULL, NULL) ==
        TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_construct(NULL, NULL, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  /* These two must come before the construction below: with a layout standing, the same calls
     would no longer be out of order. */
  CHECK(texcalc_layout_rule_count(layout, &count) == TEXCALC_ERROR_WRONG_ORDER);
  CHECK(texcalc_layout_rule(layout, 0, &rule) == TEXCALC_ERROR_WRONG_ORDER);
  /* No size was accepted above, so this constructs with both labels at 0 x 0, which is allowed. */
  CHECK(texcalc_layout_construct(layout, NULL, NULL) == TEXCALC_OK);
  CHECK(texcalc_layout_rule_count(layout, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_rule_count(NULL, &count) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_layout_rule(layout, 0, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  /* Two plain labels draw no rule, so with a layout standing the count is 0 and no error. */
  CHECK(texcalc_layout_rule_count(layout, &count) == TEXCALC_OK && count == 0);
  texcalc_layout_free(layout);
  /* Freeing null is allowed. */
  texcalc_layout_free(NULL);
}

int main(void) {
  lays_out_from_sizes_set();
  lays_out_through_a_callback();
  reports_failed_measuring();
  refuses_bad_text();
  refuses_misuse();
  if (failures == 0) printf("layout_c_host: all checks passed\n");
  /* Zero only if every check held, which the caller of the program reads as success. */
  return failures;
}

/* A C99 host of the handle interface (texcalc2.h): every calculator and
 * converter function, with its errors, invalid UTF-8 and null arguments.
 * Prints each failed check and exits with 1 when any failed. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "texcalc2.h"

/* Drives one calculator handle through groups of checks and counts the failures in this shared
   counter, which CHECK raises and main turns into the exit code. main creates the handle and
   passes it from group to group; a group that changes options or installs a callback puts the
   defaults back before it returns, because the next one calculates on the same handle. The version
   checks and the converter need no handle. A failed check does not end the run, so later ones
   still report. */
static int failures = 0;

/* The do/while (0) makes the macro one statement that takes its own semicolon, even in an unbraced
   if. The condition is evaluated once, which matters because many checks make the library call
   inside it. Unlike assert, it stays active when NDEBUG is defined. */
#define CHECK(condition)                                               \
  do {                                                                 \
    if (!(condition)) {                                                \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                      \
    }                                                                  \
  } while (0)

/* Compares the lengths first, so memcmp stays within both texts, then reads the byte just past the
   text. A text must therefore be zero-terminated as well as counted: "x = 2" needs length 5 and a
   zero at index 5. */
static int same_text(const char* text, size_t length, const char* expected) {
  return length == strlen(expected) && memcmp(text, expected, length) == 0 && text[length] == '\0';
}

static void versions_and_statuses(void) {
  /* The macro is fixed when this host is compiled and the function answers from the library, so a
     difference means header and library do not belong together. */
  CHECK(texcalc_version_number() == TEXCALC_VERSION_NUMBER);
  CHECK(strcmp(texcalc_version(), TEXCALC_VERSION_STRING) == 0);
  CHECK(strcmp(texcalc_status_text(TEXCALC_OK), "ok") == 0);
  CHECK(strcmp(texcalc_status_text(TEXCALC_ERROR_INVALID_UTF8), "the text is not valid UTF-8") == 0);
  CHECK(strcmp(texcalc_status_text(-1), "unknown status") == 0);
  CHECK(strcmp(texcalc_status_text(1000), "unknown status") == 0);
  texcalc_free(NULL);
}

static void options(texcalc_calculator* calculator) {
  texcalc_options defaults;
  texcalc_options given;
  texcalc_options read;
  texcalc_options_default(&defaults);
  /* There is no result to look at: the call passes by returning. */
  texcalc_options_default(NULL);
  CHECK(defaults.size == sizeof(texcalc_options));
  CHECK(defaults.fraction_digits == 10 && defaults.integration_steps == 1000);
  CHECK(defaults.style == TEXCALC_STYLE_STANDARD);

  CHECK(texcalc_calculator_get_options(calculator, &read) == TEXCALC_OK);
  /* Compares raw bytes, so the getter has to reproduce the reserved fields too, not just the ones
     with a meaning. */
  CHECK(memcmp(&read, &defaults, sizeof read) == 0);

  given = defaults;
  given.fraction_digits = 3;
  given.integration_rule = TEXCALC_RULE_TRAPEZOID;
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_OK);
  CHECK(texcalc_calculator_get_options(calculator, &read) == TEXCALC_OK);
  CHECK(read.fraction_digits == 3 && read.integration_rule == TEXCALC_RULE_TRAPEZOID);

  /* Each bad field is refused, and nothing changes. */
  given = defaults;
  /* Each case starts again from a copy of the defaults, so one field is bad at a time and the
     refusal can only come from that field. */
  given.fraction_digits = 1001;
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_ERROR_INVALID_ARGUMENT);
  given = defaults;
  given.napier_e = 2;
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_ERROR_INVALID_ARGUMENT);
  given = defaults;
  given.integration_steps = 0;
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_ERROR_INVALID_ARGUMENT);
  given = defaults;
  given.integration_rule = 3;
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_ERROR_INVALID_ARGUMENT);
  given = defaults;
  given.style = 2;
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_ERROR_INVALID_ARGUMENT);
  given = defaults;
  given.reserved[7] = 1;
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_ERROR_INVALID_ARGUMENT);
  given = defaults;
  /* This size ends just before style and is refused as too short; the one further down, which ends
     just before reserved, is accepted. */
  given.size = (uint32_t)offsetof(texcalc_options, style);
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_ERROR_INVALID_ARGUMENT);
  CHECK(texcalc_calculator_get_options(calculator, &read) == TEXCALC_OK);
  /* The 3 comes from the valid call above, while the refused structs carried 10 or 1001, so a
     partial write or a reset to the defaults would show here. */
  CHECK(read.fraction_digits == 3 && read.napier_e == 1 && read.integration_steps == 1000);

  /* A struct of an older version: the fields past its size keep their defaults. */
  given = defaults;
  given.size = (uint32_t)offsetof(texcalc_options, reserved);
  /* A nonzero reserved field was refused above at full size; here it lies past the stated size, so
     it must not count. */
  given.reserved[0] = 99;
  CHECK(texcalc_calculator_set_options(calculator, &given) == TEXCALC_OK);

  CHECK(texcalc_calculator_set_options(NULL, &given) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_set_options(calculator, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_get_options(NULL, &read) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_get_options(calculator, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  /* calculation() runs next on this handle and expects output in the standard style. */
  CHECK(texcalc_calculator_set_options(calculator, &defaults) == TEXCALC_OK);
}

static void calculation(texcalc_calculator* calculator) {
  static const char worksheet[] = "x = 2\r\nx + 1 =\ny =";
  const char* text = NULL;
  size_t length = 0;
  size_t count = 0;
  /* Starts at neither 0 nor 1, so a call that returns TEXCALC_OK without writing it fails the
     check for 0. */
  int32_t happened = -1;
  texcalc_line line;

  CHECK(texcalc_calculate(calculator, worksheet, strlen(worksheet)) == TEXCALC_OK);
  CHECK(texcalc_calculator_result(calculator, &text, &length) == TEXCALC_OK);
  /* The \r\n of the input comes back as a plain \n, so offsets into this text differ from offsets
     into the worksheet. */
  CHECK(same_text(text, length, "x = 2\nx + 1 = 3\ny ="));
  CHECK(texcalc_calculator_line_count(calculator, &count) == TEXCALC_OK);
  CHECK(count == 3);

  CHECK(texcalc_calculator_line(calculator, 0, &line) == TEXCALC_OK);
  CHECK(same_text(line.text, line.length, "x = 2"));
  CHECK(line.status == TEXCALC_LINE_AS_TYPED && line.reason == TEXCALC_REASON_NONE);
  CHECK(line.input_start == 0 && line.input_end == 5);
  CHECK(strcmp(line.reason_text, "") == 0);

  CHECK(texcalc_calculator_line(calculator, 1, &line) == TEXCALC_OK);
  CHECK(line.status == TEXCALC_LINE_COMPUTED);
  /* Offsets count bytes of the original worksheet, and the end is exclusive: the first line fills
     0 to 5, \r and \n sit at 5 and 6, so this line starts at 7 and its 7 bytes end at 14. */
  CHECK(line.input_start == 7 && line.input_end == 14);

  CHECK(texcalc_calculator_line(calculator, 2, &line) == TEXCALC_OK);
  CHECK(line.status == TEXCALC_LINE_NOT_COMPUTED && line.reason == TEXCALC_REASON_UNDEFINED_NAME);
  CHECK(strcmp(line.reason_text, "y has no value") == 0);
  /* The span covers the name alone, not the line: y follows the \n at 14. */
  CHECK(line.reason_start == 15 && line.reason_end == 16);

  CHECK(texcalc_calculator_line(calculator, 3, &line) == TEXCALC_ERROR_OUT_OF_RANGE);
  /* The largest possible index: a bounds check that added 1 to it would wrap to 0 and let it
     through. */
  CHECK(texcalc_calculator_line(calculator, (size_t)-1, &line) == TEXCALC_ERROR_OUT_OF_RANGE);
  CHECK(texcalc_calculator_self_substitution(calculator, &happened) == TEXCALC_OK);
  CHECK(happened == 0);

  CHECK(texcalc_calculator_result(NULL, &text, &length) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_result(calculator, NULL, &length) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_result(calculator, &text, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_line_count(NULL, &count) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_line_count(calculator, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_line(NULL, 0, &line) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_line(calculator, 0, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_self_substitution(NULL, &happened) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_self_substitution(calculator, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);

  /* The length is 5 bytes, a \n and 9 more. The second line defines x from its own earlier value,
     which raises the flag that the first worksheet left at 0. */
  CHECK(texcalc_calculate(calculator, "x = 1\nx = x + 1", 15) == TEXCALC_OK);
  CHECK(texcalc_calculator_self_substitution(calculator, &happened) == TEXCALC_OK);
  CHECK(happened == 1);
}

/* The classic style is there when asked for: the line rewritten whole. */
static void classic_style(texcalc_calculator* calculator) {
  static const char worksheet[] = "x = 2\r\nx + 1 =\ny =";
  texcalc_options o;
  const char* text = NULL;
  size_t length = 0;

  texcalc_options_default(&o);
  o.style = TEXCALC_STYLE_CLASSIC;
  CHECK(texcalc_calculator_set_options(calculator, &o) == TEXCALC_OK);
  CHECK(texcalc_calculate(calculator, worksheet, strlen(worksheet)) == TEXCALC_OK);
  CHECK(texcalc_calculator_result(calculator, &text, &length) == TEXCALC_OK);
  /* Same worksheet as in calculation(), but the value stands in braces with a space after it, and
     y, which has no value, is repeated on the right. */
  CHECK(same_text(text, length, "x = 2\nx + 1 = {3} \ny = y "));
  /* refused_input() comes next and checks for "1+2= 3", the standard form without braces. */
  texcalc_options_default(&o);
  CHECK(texcalc_calculator_set_options(calculator, &o) == TEXCALC_OK);
}

/* Refused input leaves the last result as it was. */
static void refused_input(texcalc_calculator* calculator) {
  /* Each entry breaks UTF-8 in another way: a byte that never occurs in it, an overlong form, a
     surrogate, a code point above U+10FFFF, and a sequence cut off by the end of the text. */
  static const char* const invalid[] = {"1+\xff=", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                        "1+\xe2\x82"};
  const char* text = NULL;
  size_t length = 0;
  size_t count = 0;
  size_t i;

  /* Gives the handle a known result, which must still be there after the refused calls. */
  CHECK(texcalc_calculate(calculator, "1+2=", 4) == TEXCALC_OK);
  for (i = 0; i < sizeof invalid / sizeof invalid[0]; ++i) {
    CHECK(texcalc_calculate(calculator, invalid[i], strlen(invalid[i])) ==
          TEXCALC_ERROR_INVALID_UTF8);
  }
  CHECK(texcalc_calculate(calculator, NULL, 3) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculate(NULL, "1+2=", 4) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_result(calculator, &text, &length) == TEXCALC_OK);
  CHECK(same_text(text, length, "1+2= 3"));

  /* The empty text, also as null with length 0, is a worksheet without lines. */
  CHECK(texcalc_calculate(calculator, NULL, 0) == TEXCALC_OK);
  CHECK(texcalc_calculator_result(calculator, &text, &length) == TEXCALC_OK);
  /* An empty result is still a readable, zero-terminated string, not a null pointer. */
  CHECK(length == 0 && text[0] == '\0');
  CHECK(texcalc_calculator_line_count(calculator, &count) == TEXCALC_OK && count == 0);

  /* A zero byte is a character like any other. */
  CHECK(texcalc_calculate(calculator, "1+2=\0", 5) == TEXCALC_OK);
  /* Length 5 takes in the written \0, where strlen would have stopped at 4; the zero byte does not
     start a second line. */
  CHECK(texcalc_calculator_line_count(calculator, &count) == TEXCALC_OK && count == 1);
}

/* Counts its calls through user_data and answers 1, which stops the calculation. Should done
   exceed total, it answers 0 instead, the calculation goes on and the check for
   TEXCALC_ERROR_CANCELLED fails. */
static int stop_at_once(void* user_data, uint64_t done, uint64_t total) {
  int* calls = (int*)user_data;
  ++*calls;
  return done <= total ? 1 : 0;
}

static void progress_and_cancel(texcalc_calculator* calculator) {
  static const char slow[] = "\\int_{0}^{1}{x^2}{dx}=";
  texcalc_options o;
  int calls = 0;
  /* count and length start at 1, so the later checks for 0 prove that the calls wrote them. */
  size_t count = 1;
  const char* text = NULL;
  size_t length = 1;

  texcalc_options_default(&o);
  o.integration_steps = 2000000;
  CHECK(texcalc_calculator_set_options(calculator, &o) == TEXCALC_OK);
  CHECK(texcalc_calculator_set_progress(calculator, stop_at_once, &calls) == TEXCALC_OK);
  CHECK(texcalc_calculate(calculator, slow, strlen(slow)) == TEXCALC_ERROR_CANCELLED);
  CHECK(calls == 1);
  /* Unlike refused input, a cancelled calculation does not keep the previous result:
     refused_input() left one line on this handle, and none remains. */
  CHECK(texcalc_calculator_line_count(calculator, &count) == TEXCALC_OK && count == 0);
  CHECK(texcalc_calculator_result(calculator, &text, &length) == TEXCALC_OK && length == 0);
  /* The handle was given the address of the local calls, so the callback has to go before this
     function returns. */
  CHECK(texcalc_calculator_set_progress(calculator, NULL, NULL) == TEXCALC_OK);
  CHECK(texcalc_calculator_set_progress(NULL, NULL, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);

  /* A cancel while nothing runs does not reach the next calculation. */
  texcalc_calculator_cancel(calculator);
  texcalc_calculator_cancel(NULL);
  texcalc_options_default(&o);
  CHECK(texcalc_calculator_set_options(calculator, &o) == TEXCALC_OK);
  CHECK(texcalc_calculate(calculator, "1+2=", 4) == TEXCALC_OK);
}

static void converter(void) {
  /* The literal is split before the 2 because a hex escape takes every hex digit that follows, and
     \x9a2 would not fit in a char. */
  static const char input[] = "a/b\r\nx^2 +1\n\xe2\x88\x9a" "2";
  char* tex = NULL;
  size_t length = 0;

  CHECK(texcalc_to_tex(input, strlen(input), &tex, &length) == TEXCALC_OK);
  CHECK(tex != NULL && same_text(tex, length, "\\frac{a}{b}\nx^{2}+1\n\\sqrt{2}"));
  /* The caller owns the buffer and must release it before tex is overwritten by the next
     conversion. */
  texcalc_free(tex);

  CHECK(texcalc_to_tex(NULL, 0, &tex, &length) == TEXCALC_OK);
  CHECK(tex != NULL && length == 0 && tex[0] == '\0');
  texcalc_free(tex);

  /* Any non-null pointer serves here: the check after the failed call then proves that tex was
     reset. It points to static storage, so it must not reach texcalc_free. */
  tex = (char*)input;
  CHECK(texcalc_to_tex("a\xff", 2, &tex, &length) == TEXCALC_ERROR_INVALID_UTF8);
  CHECK(tex == NULL);
  CHECK(texcalc_to_tex(NULL, 1, &tex, &length) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_to_tex("a", 1, NULL, &length) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_to_tex("a", 1, &tex, NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(tex == NULL);
}

int main(void) {
  texcalc_calculator* calculator = NULL;
  versions_and_statuses();
  CHECK(texcalc_calculator_create(NULL) == TEXCALC_ERROR_NULL_ARGUMENT);
  CHECK(texcalc_calculator_create(&calculator) == TEXCALC_OK);
  if (calculator == NULL) return 1;
  options(calculator);
  calculation(calculator);
  classic_style(calculator);
  refused_input(calculator);
  progress_and_cancel(calculator);
  texcalc_calculator_free(calculator);
  texcalc_calculator_free(NULL);
  converter();
  if (failures == 0) printf("handle host: every check passed\n");
  return failures == 0 ? 0 : 1;
}

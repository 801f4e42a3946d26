/* Calculates the worksheet read from standard input `runs` times through
 * texcalc2.h, reading every line as a host would, and prints the median
 * seconds of one run. The native side of worksheet_bench.py. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "texcalc2.h"

/* The monotonic clock does not jump when the system time is set; only the difference of two
   readings has a meaning. */
static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* The two comparisons give -1, 0 or 1; a difference cast to int would turn 0.25 into 0 and call
   unequal times equal. */
static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static char* ReadAll(size_t* length) {
  size_t capacity = 1 << 16;
  char* text = malloc(capacity);
  *length = 0;
  for (size_t got; text && (got = fread(text + *length, 1, capacity - *length, stdin)) > 0;) {
    *length += got;
    /* Doubling a full buffer keeps room for the next read, since asking fread for 0 bytes would
       return 0 and look like the end of the input. */
    if (*length == capacity) text = realloc(text, capacity *= 2);
  }
  return text;
}

static int RunOnce(texcalc_calculator* calculator, const char* text, size_t length) {
  size_t count = 0;
  texcalc_line line;
  if (texcalc_calculate(calculator, text, length) != TEXCALC_OK) return 0;
  if (texcalc_calculator_line_count(calculator, &count) != TEXCALC_OK) return 0;
  for (size_t i = 0; i < count; ++i) {
    if (texcalc_calculator_line(calculator, i, &line) != TEXCALC_OK) return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  const int runs = argc > 1 ? atoi(argv[1]) : 20;
  size_t length = 0;
  char* text = ReadAll(&length);
  texcalc_calculator* calculator = NULL;
  /* A count below 1 must not reach the size as a huge unsigned number; the check below then
     refuses it. */
  double* seconds = malloc(sizeof(double) * (size_t)(runs > 0 ? runs : 1));
  if (!text || !seconds || runs < 1 || texcalc_calculator_create(&calculator) != TEXCALC_OK) {
    fprintf(stderr, "native_host: cannot start\n");
    return 1;
  }
  for (int i = 0; i < runs; ++i) {
    const double start = Now();
    if (!RunOnce(calculator, text, length)) {
      fprintf(stderr, "native_host: the calculation failed\n");
      return 1;
    }
    seconds[i] = Now() - start;
  }
  qsort(seconds, (size_t)runs, sizeof(double), CompareDoubles);
  /* For 20 runs this is index 10 of the sorted times, the upper of the two middle ones. */
  printf("%.9f\n", seconds[runs / 2]);
  texcalc_calculator_free(calculator);
  free(seconds);
  free(text);
  return 0;
}

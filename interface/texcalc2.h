/*
 * texcalc2: the calculator, the text-to-TeX converter and the label layout
 * behind handles, with UTF-8 text of explicit length.
 *
 * This is the interface for new hosts. The 22 DLL_* functions of texcalc.h
 * stay as they are for existing hosts; both interfaces may be used in one
 * process and do not see each other's state.
 *
 * Conventions shared by every function:
 *  - Every function that can fail returns a texcalc_status; TEXCALC_OK (0)
 *    is success. texcalc_status_text() names any status in English.
 *  - Text goes in as UTF-8 with an explicit byte length; it need not end in a
 *    zero byte and may contain any valid UTF-8, zero bytes included. A null
 *    pointer with length 0 is the empty text; a null pointer with a nonzero
 *    length is TEXCALC_ERROR_NULL_ARGUMENT. Text that is not valid UTF-8
 *    (overlong forms, surrogates, code points above U+10FFFF, cut sequences)
 *    is refused with TEXCALC_ERROR_INVALID_UTF8 and nothing is computed.
 *  - Text comes out as UTF-8 owned by the handle that produced it, followed
 *    by a zero byte that the length does not count. It stays valid until
 *    the next call that changes that handle (calculate, set options, set a
 *    size, construct, free). Text the library allocates for the caller
 *    (texcalc_to_tex) is released with texcalc_free.
 *  - Positions into an input text (spans) are byte offsets into the UTF-8
 *    the caller passed: start inclusive, end exclusive.
 *  - Output pointers are required unless a function says otherwise; a null
 *    one is TEXCALC_ERROR_NULL_ARGUMENT and nothing is written.
 *  - A call that fails leaves its handle as it was before the call, usable;
 *    running out of memory is TEXCALC_ERROR_OUT_OF_MEMORY, never a crash.
 *    No exception and no crash escapes to the host, whatever the input.
 *  - Threads: a handle is used by one thread at a time; different handles may
 *    be used from different threads at once, without any lock, because no
 *    state is shared between handles. The one exception is
 *    texcalc_calculator_cancel, which any thread may call at any moment while
 *    the handle lives.
 *  - The library keeps no files, reads no settings and logs nothing.
 */
#ifndef TEXCALC2_H
#define TEXCALC2_H

#include <stddef.h>
#include <stdint.h>

#include "texcalc.h" /* TEXCALC_API */

#define TEXCALC_VERSION_MAJOR 0
#define TEXCALC_VERSION_MINOR 2
#define TEXCALC_VERSION_PATCH 0
/* MAJOR * 10000 + MINOR * 100 + PATCH */
#define TEXCALC_VERSION_NUMBER 200
#define TEXCALC_VERSION_STRING "0.2.0"

#ifdef __cplusplus
extern "C" {
#endif

/* ===== Versions and statuses ========================================= */

/* The version of the loaded library as TEXCALC_VERSION_NUMBER would give it;
 * a host compares it with the macro of the header it was built with. */
TEXCALC_API int32_t texcalc_version_number(void);

/* The version of the loaded library as "MAJOR.MINOR.PATCH", a static text. */
TEXCALC_API const char* texcalc_version(void);

typedef enum texcalc_status {
  TEXCALC_OK = 0,
  TEXCALC_ERROR_NULL_ARGUMENT = 1,    /* a required pointer was null */
  TEXCALC_ERROR_INVALID_UTF8 = 2,     /* input text is not valid UTF-8 */
  TEXCALC_ERROR_INVALID_ARGUMENT = 3, /* an option or size outside its range */
  TEXCALC_ERROR_OUT_OF_RANGE = 4,     /* an index at or past the count */
  TEXCALC_ERROR_OUT_OF_MEMORY = 5,    /* memory ran out; the handle is as it was */
  TEXCALC_ERROR_CANCELLED = 6,        /* cancel or the progress callback stopped it */
  TEXCALC_ERROR_WRONG_ORDER = 7,      /* e.g. reading positions before construct */
  TEXCALC_ERROR_EMPTY = 8,            /* the text has nothing to lay out */
  TEXCALC_ERROR_CALLBACK = 9,         /* the measuring callback reported failure */
  TEXCALC_ERROR_INTERNAL = 10         /* a fault inside the library */
} texcalc_status;

/* A short English text for any status value ("ok", "invalid UTF-8", ...);
 * a static text, also for values this version does not know. */
TEXCALC_API const char* texcalc_status_text(int32_t status);

/* Releases text the library allocated for the caller; null is allowed. */
TEXCALC_API void texcalc_free(void* memory);

/* ===== Calculator ===================================================== */

typedef struct texcalc_calculator texcalc_calculator;

/* How results are written. */
enum {
  /* The standard style, the default: the typed text is kept as typed and
   * only what a result mark asks for is written after it; renders in KaTeX
   * and LaTeX. */
  TEXCALC_STYLE_STANDARD = 0,
  /* The style of the DLL_zodezod_* functions, byte for byte. */
  TEXCALC_STYLE_CLASSIC = 1
};

/* Integration rules. */
enum { TEXCALC_RULE_RECTANGLE = 0, TEXCALC_RULE_TRAPEZOID = 1, TEXCALC_RULE_SIMPSON = 2 };

/* Every option of a calculation. Fill it with texcalc_options_default and
 * change what you need: fields added in later versions go at the end, and
 * `size` tells the library which version of the struct it was given. */
typedef struct texcalc_options {
  uint32_t size;             /* sizeof(texcalc_options); set by texcalc_options_default */
  int32_t fraction_digits;   /* digits after the point, 0..1000; 0 writes every digit [10] */
  int32_t large_exponent;    /* |v| >= 10^N is written with a power of ten [15] */
  int32_t small_exponent;    /* |v| < 10^-N is written with a power of ten [10] */
  int32_t napier_e;          /* 1: the letter e is Napier's constant; 0: a letter [1] */
  int32_t keep_definitions;  /* 1: definitions whose value was used stay [1] */
  int32_t integration_rule;  /* TEXCALC_RULE_* [TEXCALC_RULE_SIMPSON] */
  int32_t integration_steps; /* subintervals of an integral, at least 1 [1000] */
  int32_t mark_approximate;  /* 1: approximate results carry the style's marker [1] */
  int32_t style;             /* TEXCALC_STYLE_* [TEXCALC_STYLE_STANDARD] */
  int32_t reserved[8];       /* zero; room for later output and reading options */
} texcalc_options;

/* Fills `options` with the defaults shown in brackets above; null is allowed
 * and does nothing. */
TEXCALC_API void texcalc_options_default(texcalc_options* options);

/* Called while a calculation runs, at least every 50 ms of work and at most
 * about every millisecond, on the calculating thread: `done` of `total`
 * units of work are done (total may grow while it runs). Returning nonzero
 * stops the calculation, which then returns TEXCALC_ERROR_CANCELLED. The
 * callback may call texcalc_calculator_cancel but no other function on the
 * calculator it reports on. */
typedef int (*texcalc_progress_fn)(void* user_data, uint64_t done, uint64_t total);

/* What became of one output line. */
typedef enum texcalc_line_status {
  TEXCALC_LINE_COMPUTED = 0,     /* every result mark got its value */
  TEXCALC_LINE_AS_TYPED = 1,     /* nothing was asked: handed back as typed */
  TEXCALC_LINE_NOT_COMPUTED = 2, /* a result mark got no value; see the reason */
  TEXCALC_LINE_APPROXIMATE = 3,  /* computed by a numerical approximation */
  TEXCALC_LINE_LIMIT = 4         /* not computed: a limit of the calculator was hit */
} texcalc_line_status;

/* Why a result mark got no value. */
typedef enum texcalc_reason {
  TEXCALC_REASON_NONE = 0,
  TEXCALC_REASON_NOT_COMPUTABLE = 1,    /* the expression could not be reduced to a number */
  TEXCALC_REASON_UNDEFINED_NAME = 2,    /* a name has no value; the span names it */
  TEXCALC_REASON_DIVISION_BY_ZERO = 3,
  TEXCALC_REASON_DOMAIN = 4,            /* outside the domain: \sqrt{-4}, \ln{0} */
  TEXCALC_REASON_TOO_MANY_TERMS = 5,    /* a sum of more than 10000 terms */
  TEXCALC_REASON_TOO_DEEP = 6,          /* nested too deep */
  TEXCALC_REASON_TABLE_FULL = 7,        /* the table of numbers is full */
  TEXCALC_REASON_UNKNOWN_COMMAND = 8,   /* a command the calculator does not know */
  TEXCALC_REASON_UNBALANCED = 9,        /* unbalanced brackets; the span shows where */
  TEXCALC_REASON_CANCELLED = 10,
  TEXCALC_REASON_TOO_LONG = 11          /* substitution would grow the line past its limit */
} texcalc_reason;

/* One output line of the last calculation. */
typedef struct texcalc_line {
  const char* text;     /* the output line, UTF-8, owned by the calculator */
  size_t length;        /* bytes of text */
  size_t input_start;   /* the span of the worksheet line it came from */
  size_t input_end;
  int32_t status;       /* texcalc_line_status */
  int32_t reason;       /* texcalc_reason; TEXCALC_REASON_NONE when computed */
  const char* reason_text; /* a short English reason ("x has no value"), owned
                              by the calculator; "" when there is none */
  size_t reason_start;  /* the span of the input the reason concerns; the */
  size_t reason_end;    /* whole line's span when nothing narrower is known */
} texcalc_line;

/* Creates a calculator with the default options. Returns TEXCALC_OK and
 * stores the handle, or TEXCALC_ERROR_OUT_OF_MEMORY and stores null. */
TEXCALC_API texcalc_status texcalc_calculator_create(texcalc_calculator** calculator);

/* Frees the calculator and everything it owns; null is allowed. No other
 * thread may use the handle, texcalc_calculator_cancel included, once this
 * call begins. */
TEXCALC_API void texcalc_calculator_free(texcalc_calculator* calculator);

/* Sets every option from `options` (its `size` must be at least the size of
 * the fields up to `style`; fields past `size` keep their defaults). A field
 * outside its range (flags other than 0 and 1, a reserved field not zero,
 * integration_steps below 1, a style this version does not write) is
 * TEXCALC_ERROR_INVALID_ARGUMENT and no option changes. Options apply from
 * the next calculation. */
TEXCALC_API texcalc_status texcalc_calculator_set_options(texcalc_calculator* calculator,
                                                          const texcalc_options* options);

/* Writes the calculator's current options. */
TEXCALC_API texcalc_status texcalc_calculator_get_options(const texcalc_calculator* calculator,
                                                          texcalc_options* options);

/* Sets the progress callback, or removes it when `progress` is null. */
TEXCALC_API texcalc_status texcalc_calculator_set_progress(texcalc_calculator* calculator,
                                                           texcalc_progress_fn progress,
                                                           void* user_data);

/* Calculates a whole worksheet: its lines are separated by LF, CRLF or CR,
 * and lines of one calculation see each other's definitions. Replaces the
 * result and the lines of the previous calculation. Returns TEXCALC_OK when
 * the calculation ran to its end (lines that could not be computed say so in
 * their status); TEXCALC_ERROR_CANCELLED when cancel or the progress callback
 * stopped it, leaving no result and no lines. */
TEXCALC_API texcalc_status texcalc_calculate(texcalc_calculator* calculator, const char* text,
                                             size_t length);

/* The whole result of the last calculation: the output lines joined by LF.
 * Empty before the first calculation and after a cancelled one. */
TEXCALC_API texcalc_status texcalc_calculator_result(const texcalc_calculator* calculator,
                                                     const char** text, size_t* length);

/* The number of output lines of the last calculation. */
TEXCALC_API texcalc_status texcalc_calculator_line_count(const texcalc_calculator* calculator,
                                                         size_t* count);

/* Writes output line `index` into `line`; TEXCALC_ERROR_OUT_OF_RANGE when
 * `index` is not below the line count. */
TEXCALC_API texcalc_status texcalc_calculator_line(const texcalc_calculator* calculator,
                                                   size_t index, texcalc_line* line);

/* 1 when the last calculation substituted a defined name into a line that
 * defines that same name (x = 1 followed by x = x + 1), otherwise 0. */
TEXCALC_API texcalc_status texcalc_calculator_self_substitution(
    const texcalc_calculator* calculator, int32_t* happened);

/* Stops the calculation running on this handle, if any, at its next check
 * (within milliseconds); it then returns TEXCALC_ERROR_CANCELLED. A cancel
 * while no calculation runs has no effect on later ones. Any thread, any
 * moment while the handle lives; null is allowed and does nothing. */
TEXCALC_API void texcalc_calculator_cancel(texcalc_calculator* calculator);

/* ===== Text-to-TeX converter ========================================= */

/* Converts plain text (a/b, x^2 +1, √2, sin x, Σ i=1 n i^2) to TeX, line by
 * line (lines separated by LF, CRLF or CR; joined by LF). Stores a new zero-
 * terminated UTF-8 text in *tex and its length in bytes in *tex_length; the
 * caller releases it with texcalc_free. On failure *tex is null. Any thread;
 * calls share nothing. */
TEXCALC_API texcalc_status texcalc_to_tex(const char* text, size_t length, char** tex,
                                          size_t* tex_length);

/* ===== Label layout =================================================== */

typedef struct texcalc_layout texcalc_layout;

/* One label: a piece of the formula the host measures and draws as a unit. */
typedef struct texcalc_label {
  const char* text;          /* UTF-8, owned by the layout */
  size_t length;             /* bytes of text */
  int32_t superscript_depth; /* superscripts enclosing the label */
  int32_t subscript_depth;   /* subscripts enclosing the label */
  int32_t line;              /* line of the formula, from 0 (lines are LF-separated) */
  int32_t command;           /* 1: a command, its text the name without the backslash
                                ("alpha") or its symbol (√ Σ ∫ × for sqrt sum int
                                times); 0: a run of text as typed */
  int32_t width;             /* size as set by the host; once constructed, */
  int32_t height;            /* as placed: \sqrt, \sum and \int labels grow */
  int32_t x;                 /* top-left corner, valid after construct */
  int32_t y;
} texcalc_label;

/* A rule line: a fraction bar or a root overline, horizontal. */
typedef struct texcalc_rule {
  int32_t x;      /* left end */
  int32_t y;      /* vertical position */
  int32_t length; /* to the right */
} texcalc_rule;

/* Measures one label: writes its width and height in the host's units, the
 * baseline lying at height / 2 from the top. Returns 0 on success; nonzero
 * stops the measuring with TEXCALC_ERROR_CALLBACK. */
typedef int (*texcalc_measure_fn)(void* user_data, const texcalc_label* label, int32_t* width,
                                  int32_t* height);

/* Makes a layout of a TeX text and splits it into labels. Stores the handle,
 * or null on failure. A text with no labels still gives a handle (with no
 * labels); constructing it is TEXCALC_ERROR_EMPTY. */
TEXCALC_API texcalc_status texcalc_layout_create(const char* tex, size_t length,
                                                 texcalc_layout** layout);

/* Frees the layout and everything it owns; null is allowed. */
TEXCALC_API void texcalc_layout_free(texcalc_layout* layout);

/* The number of labels. */
TEXCALC_API texcalc_status texcalc_layout_label_count(const texcalc_layout* layout,
                                                      size_t* count);

/* Writes label `index`; x and y are 0 until the layout is constructed, and
 * again after a size is set until the next construction. */
TEXCALC_API texcalc_status texcalc_layout_label(const texcalc_layout* layout, size_t index,
                                                texcalc_label* label);

/* Records the host's measurement of label `index`; sizes must be 0 or more
 * and below 2^24 (TEXCALC_ERROR_INVALID_ARGUMENT). Forgets an earlier
 * construction. */
TEXCALC_API texcalc_status texcalc_layout_set_size(texcalc_layout* layout, size_t index,
                                                   int32_t width, int32_t height);

/* Places every label and rule line from the sizes as set and writes the size
 * of the whole formula (either pointer may be null). TEXCALC_ERROR_EMPTY when
 * the text has no label. Running out of memory here keeps the sizes as set
 * but forgets an earlier construction. */
TEXCALC_API texcalc_status texcalc_layout_construct(texcalc_layout* layout, int32_t* width,
                                                    int32_t* height);

/* Measures every label through `measure` (called once per label, in order),
 * then constructs as texcalc_layout_construct. */
TEXCALC_API texcalc_status texcalc_layout_measure(texcalc_layout* layout,
                                                  texcalc_measure_fn measure, void* user_data,
                                                  int32_t* width, int32_t* height);

/* The number of rule lines; TEXCALC_ERROR_WRONG_ORDER before construction. */
TEXCALC_API texcalc_status texcalc_layout_rule_count(const texcalc_layout* layout,
                                                     size_t* count);

/* Writes rule line `index`; TEXCALC_ERROR_WRONG_ORDER before construction. */
TEXCALC_API texcalc_status texcalc_layout_rule(const texcalc_layout* layout, size_t index,
                                               texcalc_rule* rule);

#ifdef __cplusplus
}
#endif

#endif /* TEXCALC2_H */

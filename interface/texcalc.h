/*
 * texcalc: a calculator, a text-to-TeX converter and a label layout for
 * mathematical formulas written in TeX, behind 22 plain C functions.
 *
 * Conventions shared by every function:
 *  - C linkage, undecorated names, the compiler's default calling convention
 *    for plain C functions (cdecl on 32-bit Windows); every argument occupies
 *    one 32-bit slot.
 *  - Text crosses the interface one UTF-16 code unit per call. A parameter
 *    named `unit` carries the unit in its low 16 bits; the higher bits are
 *    ignored. A result unit is returned zero-extended to 32 bits, so that a
 *    host reading the whole return register gets the unit's value.
 *  - A bool result is one byte (1 true, 0 false).
 *  - Index parameters are compared as unsigned 32-bit numbers, so a negative
 *    index is out of range.
 *  - Each family works on one live instance, created by its Init function.
 *    Init returns an opaque pointer that the host may only test against null
 *    (null when the instance could not be created). Before the first Init, or
 *    after one that failed, every other function of the family does nothing
 *    and returns 0, false or -1 as documented.
 *  - No function ever lets an exception or a crash escape to the host: any
 *    failure inside a call becomes the documented fallback result.
 *  - Threads: the host calls the functions of one family from one thread at a
 *    time; different families may be used from different threads. The one
 *    exception is DLL_zodezod_Cancel, which may be called from any thread at
 *    any moment.
 *  - The library keeps no files, reads no settings and logs nothing.
 */
#ifndef TEXCALC_H
#define TEXCALC_H

#include <stdbool.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(TEXCALC_BUILDING)
#    define TEXCALC_API __declspec(dllexport)
#  else
#    define TEXCALC_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define TEXCALC_API __attribute__((visibility("default")))
#else
#  define TEXCALC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ===== Calculator ======================================================
 * Calling order: DLL_zodezod_Init; DLL_zodezod_SetCode for every unit of the
 * input (lines separated by unit 10); DLL_zodezod_Convert; then
 * DLL_zodezod_GetResultCodeSize / DLL_zodezod_GetResultCode until the result
 * is read. The next calculation starts again with DLL_zodezod_Init.
 */

/* Destroys the current calculator instance, if any, and creates a new one
 * with one empty line; clears the cancel flag. Returns an opaque non-null
 * pointer, or null when the instance could not be created (the family then
 * has no instance). */
TEXCALC_API void* DLL_zodezod_Init(void);

/* Appends one UTF-16 unit to the input: unit 10 starts a new line, any other
 * unit (carriage return, 0 and surrogate halves included) is appended to the
 * last line as it is. After a Convert, a unit other than 10 starts a new line
 * first. Returns true; false when there is no instance. */
TEXCALC_API bool DLL_zodezod_SetCode(uint32_t unit);

/* Calculates every line and leaves the result text, lines joined by single
 * line feeds, to be read unit by unit. Options:
 *   fractionDigits   digits after the point in written numbers (0: every digit;
 *                    a negative count is taken as 0, counts above 1000 as 1000)
 *   largeExponent    |v| >= 10^largeExponent is written as {m×10^{e}}
 *   smallExponent    |1/v| > 10^smallExponent is written as {m×10^{e}}
 *   napierE          low byte 1: the letter e is Napier's constant
 *   keepDefinitions  low byte 0: definitions whose value was used are left out
 *   integrationRule  0 rectangle, 1 trapezoid, any other value Simpson
 *   integrationSteps subintervals of an integral
 *   markApproximate  low byte 1: approximate results are followed by the
 *                    marker "　　・・・ 近似値"
 * Options 1, 2, 3, 6 and 7 are process-wide and keep their values across calls
 * and instances. The lines are consumed: a new calculation needs a new Init.
 * Returns true when the calculation ran to its end; false (with an empty
 * result) when the cancel flag was set, and when there is no instance. */
TEXCALC_API bool DLL_zodezod_Convert(int32_t fractionDigits, int32_t largeExponent,
                                     int32_t smallExponent, int32_t napierE,
                                     int32_t keepDefinitions, int32_t integrationRule,
                                     int32_t integrationSteps, int32_t markApproximate);

/* The number of result units not yet read; 0 when there is no instance. */
TEXCALC_API int32_t DLL_zodezod_GetResultCodeSize(void);

/* The next result unit, or 0 when none is left (a unit of value 0 is told
 * apart only by the size). After the last unit the result is emptied. */
TEXCALC_API uint32_t DLL_zodezod_GetResultCode(void);

/* Sets the process-wide cancel flag: a running Convert stops at its next
 * check and returns false, and so does every later Convert until the next
 * DLL_zodezod_Init. Safe to call from any thread at any time. */
TEXCALC_API void DLL_zodezod_Cancel(void);

/* 1 when the last Convert substituted a defined name into a line that defines
 * that same name (x = 1 followed by x = x + 1), otherwise 0; 0 before the
 * first Convert and when there is no instance. */
TEXCALC_API int32_t DLL_zodezod_ExistSelfSubstitution(void);

/* ===== Text-to-TeX converter ===========================================
 * Calling order: DLL_text2tex_Init; DLL_text2tex_SetCode for every unit;
 * DLL_text2tex_Convert; then read the result as for the calculator. The next
 * text starts again with DLL_text2tex_Init.
 */

/* Destroys and replaces the converter instance; the new one has one empty
 * line. Returns an opaque pointer, null when creation failed. */
TEXCALC_API void* DLL_text2tex_Init(void);

/* Unit 10 starts a new line; any other unit is appended to the last line.
 * Returns true; false when there is no instance. */
TEXCALC_API bool DLL_text2tex_SetCode(uint32_t unit);

/* Converts every line of plain text (a/b, x^2 +1, √2, sin x, Σ i=1 n i^2) to
 * TeX; the lines are joined by single line feeds into the result and then
 * consumed. Returns true; false when there is no instance. */
TEXCALC_API bool DLL_text2tex_Convert(void);

/* As DLL_zodezod_GetResultCodeSize, for the converter. */
TEXCALC_API int32_t DLL_text2tex_GetResultCodeSize(void);

/* As DLL_zodezod_GetResultCode, for the converter. */
TEXCALC_API uint32_t DLL_text2tex_GetResultCode(void);

/* ===== Label layout ====================================================
 * Calling order: DLL_tex2label_Init; DLL_tex2label_SetCode for every unit of
 * the TeX text; DLL_tex2label_InitLabel; for every label index below
 * DLL_tex2label_GetLabelNum: DLL_tex2label_GetLabelText, measure the text,
 * DLL_tex2label_SetLabelSize; then DLL_tex2label_ConstructLabel; then
 * DLL_tex2label_GetLabelData for every label and DLL_tex2label_GetLabelLineData
 * for every rule line below DLL_tex2label_GetLabelLineNum. Sizes and
 * coordinates are integers in the host's units, x to the right, y downward,
 * relative to the top-left corner of the formula. Output pointers that are
 * null are not written.
 */

/* Destroys and replaces the label instance; the new one has an empty text.
 * Returns an opaque pointer, null when creation failed. */
TEXCALC_API void* DLL_tex2label_Init(void);

/* Appends one unit to the TeX text, unchanged (unit 10 separates lines of the
 * formula). Returns true; false when there is no instance or the text already
 * holds 2^31 - 1 units. */
TEXCALC_API bool DLL_tex2label_SetCode(uint32_t unit);

/* Splits the whole text into tokens and chooses the labels; forgets earlier
 * sizes, positions and rule lines. Returns true; false when there is no
 * instance. */
TEXCALC_API bool DLL_tex2label_InitLabel(void);

/* The number of labels; 0 when there is no instance. */
TEXCALC_API int32_t DLL_tex2label_GetLabelNum(void);

/* Writes the text of label `index` into `buffer` (at most `bufferLength`
 * units, no terminating zero) and its superscript and subscript depths into
 * the two integers. Returns the number of units written; 0 when
 * `bufferLength` is below 1 or `buffer` is null; -1 with both depths 0 when
 * `index` is out of range or there is no instance. */
TEXCALC_API int32_t DLL_tex2label_GetLabelText(int32_t index, uint16_t* buffer,
                                               int32_t bufferLength,
                                               int32_t* superscriptDepth,
                                               int32_t* subscriptDepth);

/* Records the host's measurement of label `index`: the baseline lies at
 * height / 2 from the top (rounded toward zero). Any int32 is accepted; the
 * layout clamps every size and position it computes to the int32 range.
 * Returns false when `index` is out of range or there is no instance. */
TEXCALC_API bool DLL_tex2label_SetLabelSize(int32_t index, int32_t width, int32_t height);

/* Places every label and rule line and writes the size of the whole formula.
 * It starts from the sizes as last set, so a repeated call gives the same
 * layout. A token that lies in an argument box and again after it (the 2 of
 * \alpha^{2}) stands where it was laid out last. Groups nested more than 200
 * deep are laid out flat, their labels in one row. The work is bounded: a
 * text whose layout would visit more than 64 tokens per token and 4096 more
 * (at most 2^22 in all) is laid out with every argument box kept within the
 * element that holds it, each token once. Returns false, writing nothing,
 * when the text has no token or there is no instance. */
TEXCALC_API bool DLL_tex2label_ConstructLabel(int32_t* width, int32_t* height);

/* Writes the size and top-left position of label `index`. Returns false,
 * writing nothing, when `index` is out of range or there is no instance. */
TEXCALC_API bool DLL_tex2label_GetLabelData(int32_t index, int32_t* width, int32_t* height,
                                            int32_t* x, int32_t* y);

/* The number of rule lines (fraction bars, root overlines); 0 when there is
 * no instance. */
TEXCALC_API int32_t DLL_tex2label_GetLabelLineNum(void);

/* Writes the left end, vertical position and length of rule line `index`.
 * Returns false, writing nothing, when `index` is out of range or there is no
 * instance. */
TEXCALC_API bool DLL_tex2label_GetLabelLineData(int32_t index, int32_t* x, int32_t* y,
                                                int32_t* length);

#ifdef __cplusplus
}
#endif

#endif /* TEXCALC_H */

/* The JavaScript wrapper (texcalc.js) reads and writes the structs of
 * texcalc2.h at fixed byte offsets in the module's memory. These assertions
 * stop the WebAssembly build when the header and those offsets disagree. */
#include <stddef.h>

#include "texcalc2.h"

/* Pointers and size_t usually take 8 bytes on a 64-bit host, which would shift the fields behind
   them, so a native build stops here with the cause named. */
_Static_assert(sizeof(void*) == 4 && sizeof(size_t) == 4, "wasm32 layout");

_Static_assert(sizeof(texcalc_options) == 72, "texcalc_options size");
_Static_assert(offsetof(texcalc_options, fraction_digits) == 4, "options field");
_Static_assert(offsetof(texcalc_options, style) == 36, "options field");

/* The offsets checked below rise by 4 from 4 to 32, and reason_end fills the last 4 bytes up to
   36. A 4-byte field put before status would move it from 16 to 20 and fail. */
_Static_assert(sizeof(texcalc_line) == 36, "texcalc_line size");
_Static_assert(offsetof(texcalc_line, length) == 4, "line field");
_Static_assert(offsetof(texcalc_line, input_start) == 8, "line field");
_Static_assert(offsetof(texcalc_line, input_end) == 12, "line field");
_Static_assert(offsetof(texcalc_line, status) == 16, "line field");
_Static_assert(offsetof(texcalc_line, reason) == 20, "line field");
_Static_assert(offsetof(texcalc_line, reason_text) == 24, "line field");
_Static_assert(offsetof(texcalc_line, reason_start) == 28, "line field");
_Static_assert(offsetof(texcalc_line, reason_end) == 32, "line field");

/* Packed the same way: y at 36 plus 4 bytes gives 40. Widening x to 8 bytes would push y off 36. */
_Static_assert(sizeof(texcalc_label) == 40, "texcalc_label size");
_Static_assert(offsetof(texcalc_label, length) == 4, "label field");
_Static_assert(offsetof(texcalc_label, superscript_depth) == 8, "label field");
_Static_assert(offsetof(texcalc_label, subscript_depth) == 12, "label field");
_Static_assert(offsetof(texcalc_label, line) == 16, "label field");
_Static_assert(offsetof(texcalc_label, command) == 20, "label field");
_Static_assert(offsetof(texcalc_label, width) == 24, "label field");
_Static_assert(offsetof(texcalc_label, height) == 28, "label field");
_Static_assert(offsetof(texcalc_label, x) == 32, "label field");
_Static_assert(offsetof(texcalc_label, y) == 36, "label field");

/* Only the total is checked, so a reorder that keeps 12 bytes still compiles and the wrapper must
   change with it. */
_Static_assert(sizeof(texcalc_rule) == 12, "texcalc_rule size");

/* A Windows host as a real one is written: it links nothing of the library,
 * loads texcalc.dll at run time, finds each of the 22 functions by its
 * undecorated name and calls it through a cdecl function pointer. Every
 * argument is one 32-bit slot and a bool result is one byte. Exit code 0 when
 * every step gave the documented result. */
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef void* (__cdecl* InitFn)(void);
typedef bool (__cdecl* SetCodeFn)(uint32_t);
typedef bool (__cdecl* CalcConvertFn)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      int32_t, int32_t);
typedef bool (__cdecl* TextConvertFn)(void);
typedef int32_t (__cdecl* SizeFn)(void);
typedef uint32_t (__cdecl* UnitFn)(void);
typedef int32_t (__cdecl* LabelTextFn)(int32_t, uint16_t*, int32_t, int32_t*, int32_t*);
typedef bool (__cdecl* LabelSizeFn)(int32_t, int32_t, int32_t);
typedef bool (__cdecl* LabelDataFn)(int32_t, int32_t*, int32_t*, int32_t*, int32_t*);
typedef bool (__cdecl* LineDataFn)(int32_t, int32_t*, int32_t*, int32_t*);

static const char* const kNames[] = {
    "DLL_zodezod_Init",           "DLL_zodezod_SetCode",
    "DLL_zodezod_Convert",        "DLL_zodezod_GetResultCodeSize",
    "DLL_zodezod_GetResultCode",  "DLL_zodezod_Cancel",
    "DLL_zodezod_ExistSelfSubstitution",
    "DLL_text2tex_Init",          "DLL_text2tex_SetCode",
    "DLL_text2tex_Convert",       "DLL_text2tex_GetResultCodeSize",
    "DLL_text2tex_GetResultCode",
    "DLL_tex2label_Init",         "DLL_tex2label_SetCode",
    "DLL_tex2label_InitLabel",    "DLL_tex2label_GetLabelNum",
    "DLL_tex2label_GetLabelText", "DLL_tex2label_SetLabelSize",
    "DLL_tex2label_ConstructLabel", "DLL_tex2label_GetLabelData",
    "DLL_tex2label_GetLabelLineNum", "DLL_tex2label_GetLabelLineData"};
enum { kFunctionCount = sizeof kNames / sizeof kNames[0] };

static HMODULE library;
static int failures;

static void Check(bool ok, const char* what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

/* The address of an exported function, or null; void (*)(void) is the
 * function pointer type that casts to every other one. */
typedef void (*AnyFn)(void);
static AnyFn Find(const char* name) { return (AnyFn)GetProcAddress(library, name); }

/* Every name resolves; the decorated forms a stdcall or a C++ export would
 * carry do not. */
static void FindEveryName(void) {
  char decorated[64];
  for (int i = 0; i < kFunctionCount; ++i) {
    if (Find(kNames[i]) == NULL) {
      printf("FAILED: %s is not exported\n", kNames[i]);
      ++failures;
    }
    snprintf(decorated, sizeof decorated, "_%s", kNames[i]);
    Check(Find(decorated) == NULL, "a name is exported with a leading underscore");
  }
  Check(Find("DLL_zodezod_Init@0") == NULL, "a name is exported with a stdcall suffix");
  Check(Find("DLL_zodezod_Convert@32") == NULL, "a name is exported with a stdcall suffix");
}

/* Feeds ASCII text one unit per call. */
static void Feed(SetCodeFn setCode, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) Check(setCode((uint32_t)(unsigned char)*p), "SetCode");
}

/* Reads the whole result one unit per call; the count read must match the
 * size reported first. The unit function is called as a host that takes its
 * result as a 32-bit number would call it: the unit arrives zero-extended.
 * Returns the count read. */
static int Drain(SizeFn size, UnitFn unit, char* out, int capacity) {
  const int32_t expected = size();
  int read = 0;
  while (size() > 0) {
    const uint32_t u = unit();
    if (u > 0xFFFF) {
      printf("FAILED: a result unit arrives as %#lx, not zero-extended\n", (unsigned long)u);
      ++failures;
    }
    if (read < capacity - 1) out[read] = u < 0x80 ? (char)u : '?';
    ++read;
  }
  out[read < capacity ? read : capacity - 1] = '\0';
  Check(read == expected, "the units read match the size reported");
  Check(unit() == 0 && size() == 0, "an emptied result reads as 0");
  return read;
}

static void UseCalculator(void) {
  InitFn init = (InitFn)Find("DLL_zodezod_Init");
  SetCodeFn setCode = (SetCodeFn)Find("DLL_zodezod_SetCode");
  CalcConvertFn convert = (CalcConvertFn)Find("DLL_zodezod_Convert");
  SizeFn size = (SizeFn)Find("DLL_zodezod_GetResultCodeSize");
  UnitFn unit = (UnitFn)Find("DLL_zodezod_GetResultCode");
  SizeFn self = (SizeFn)Find("DLL_zodezod_ExistSelfSubstitution");
  void (__cdecl* cancel)(void) = (void (__cdecl*)(void))Find("DLL_zodezod_Cancel");
  char out[64];
  Check(init() != NULL, "DLL_zodezod_Init returns an instance");
  Feed(setCode, "1+2=");
  /* Eight int32 arguments, called again and again: a callee that popped its
   * own arguments (stdcall) would unbalance this caller's stack. */
  for (int i = 0; i < 3; ++i) {
    Check(convert(10, 15, 10, 0, 1, 2, 1000, 0), "DLL_zodezod_Convert completes");
    Check(Drain(size, unit, out, sizeof out) > 0, "the calculator gives a result");
    Check(strncmp(out, "1+2=", 4) == 0, "the result repeats the line");
    Feed(setCode, "1+2=");
  }
  Check(self() == 0, "no self-substitution in 1+2=");
  cancel();
  Check(!convert(10, 15, 10, 0, 1, 2, 1000, 0), "a cancelled Convert returns false");
  Check(init() != NULL, "a new instance clears the cancel flag");
  Feed(setCode, "1");
  Check(convert(10, 15, 10, 0, 1, 2, 1000, 0), "Convert completes after a new Init");
  Drain(size, unit, out, sizeof out);
}

static void UseConverter(void) {
  InitFn init = (InitFn)Find("DLL_text2tex_Init");
  SetCodeFn setCode = (SetCodeFn)Find("DLL_text2tex_SetCode");
  TextConvertFn convert = (TextConvertFn)Find("DLL_text2tex_Convert");
  SizeFn size = (SizeFn)Find("DLL_text2tex_GetResultCodeSize");
  UnitFn unit = (UnitFn)Find("DLL_text2tex_GetResultCode");
  char out[64];
  Check(init() != NULL, "DLL_text2tex_Init returns an instance");
  Feed(setCode, "a/b");
  Check(convert(), "DLL_text2tex_Convert completes");
  Check(Drain(size, unit, out, sizeof out) > 0, "the converter gives a result");
}

/* Measures every label as 10 by 20 units and reads every position back. */
static void UseLabels(void) {
  InitFn init = (InitFn)Find("DLL_tex2label_Init");
  SetCodeFn setCode = (SetCodeFn)Find("DLL_tex2label_SetCode");
  TextConvertFn initLabel = (TextConvertFn)Find("DLL_tex2label_InitLabel");
  SizeFn labelNum = (SizeFn)Find("DLL_tex2label_GetLabelNum");
  LabelTextFn labelText = (LabelTextFn)Find("DLL_tex2label_GetLabelText");
  LabelSizeFn setSize = (LabelSizeFn)Find("DLL_tex2label_SetLabelSize");
  bool (__cdecl* construct)(int32_t*, int32_t*) =
      (bool (__cdecl*)(int32_t*, int32_t*))Find("DLL_tex2label_ConstructLabel");
  LabelDataFn labelData = (LabelDataFn)Find("DLL_tex2label_GetLabelData");
  SizeFn lineNum = (SizeFn)Find("DLL_tex2label_GetLabelLineNum");
  LineDataFn lineData = (LineDataFn)Find("DLL_tex2label_GetLabelLineData");
  uint16_t buffer[32];
  int32_t a = 7, b = 7, c = 7, d = 7;
  Check(init() != NULL, "DLL_tex2label_Init returns an instance");
  for (const char* p = "\\frac{a}{b}"; *p != '\0'; ++p) setCode((uint32_t)(unsigned char)*p);
  Check(initLabel(), "DLL_tex2label_InitLabel");
  const int32_t labels = labelNum();
  Check(labels > 0, "a fraction has labels");
  for (int32_t i = 0; i < labels; ++i) {
    Check(labelText(i, buffer, 32, &a, &b) > 0, "every label has a text");
    Check(setSize(i, 10, 20), "every label takes its size");
  }
  Check(labelText(-1, buffer, 32, &a, &b) == -1 && a == 0 && b == 0,
        "a negative index is out of range");
  Check(!setSize(labels, 10, 20), "the index past the last label is out of range");
  Check(construct(&a, &b) && a > 0 && b > 0, "the formula has a size");
  for (int32_t i = 0; i < labels; ++i) Check(labelData(i, &a, &b, &c, &d), "label positions");
  Check(lineNum() > 0, "a fraction has a bar");
  Check(lineData(0, &a, &b, &c) && c > 0, "the fraction bar has a length");
  Check(!lineData(-1, &a, &b, &c), "a negative rule line index is out of range");
}

int main(void) {
  library = LoadLibraryA("texcalc.dll");
  if (library == NULL) {
    printf("FAILED: texcalc.dll does not load (error %lu)\n", (unsigned long)GetLastError());
    return 1;
  }
  FindEveryName();
  if (failures == 0) {
    UseCalculator();
    UseConverter();
    UseLabels();
  }
  FreeLibrary(library);
  printf("%s\n", failures == 0 ? "win_host: every check passed" : "win_host: checks failed");
  return failures == 0 ? 0 : 1;
}

// The label layout's exported functions: thin wrappers over the one live
// label instance. Without an instance every call is harmless and returns the
// documented fallback.
#include <memory>

#include "interface/guard.h"
#include "interface/texcalc.h"
#include "label/layout.h"
#include "label/tex2label.h"

namespace {

// Keeps the label instance that carries all state from one exported call to the next: the text
// units, then the labels, their sizes and finally the layout. Each call tests this pointer inside
// its guard before using it, so a missing instance and a thrown exception both end in a fallback
// value. No lock protects the pointer, so calls must not overlap.
std::unique_ptr<label::Tex2Label> layout;

}  // namespace

extern "C" {

// The old instance is destroyed before the new one is built, so a failed creation leaves none and
// later calls return their fallbacks.
void* DLL_tex2label_Init(void) { return api::Replace(layout); }

bool DLL_tex2label_SetCode(uint32_t unit) {
  // The cast keeps the low 16 bits: 0x1F600 is stored as 0xF600.
  return api::Guarded(false,
                      [&] { return layout && layout->SetCode(static_cast<uint16_t>(unit)); });
}

bool DLL_tex2label_InitLabel(void) {
  return api::Guarded(false, [] { return layout && layout->InitLabel(); });
}

int32_t DLL_tex2label_GetLabelNum(void) {
  return api::Guarded(0, [] { return layout ? layout->GetLabelNum() : 0; });
}

int32_t DLL_tex2label_GetLabelText(int32_t index, uint16_t* buffer, int32_t bufferLength,
                                   int32_t* superscriptDepth, int32_t* subscriptDepth) {
  return api::Guarded(-1, [&] {
    if (layout) {
      return layout->GetLabelText(index, buffer, bufferLength, superscriptDepth, subscriptDepth);
    }
    // Without an instance the depths are still zeroed, so the host does not read stale values.
    if (superscriptDepth) *superscriptDepth = 0;
    if (subscriptDepth) *subscriptDepth = 0;
    return -1;
  });
}

bool DLL_tex2label_SetLabelSize(int32_t index, int32_t width, int32_t height) {
  return api::Guarded(false, [&] { return layout && layout->SetLabelSize(index, width, height); });
}

bool DLL_tex2label_ConstructLabel(int32_t* width, int32_t* height) {
  // The && stops before `*layout` when there is no instance, so a null pointer is not
  // dereferenced.
  return api::Guarded(false, [&] { return layout && label::ConstructLabel(*layout, width, height); });
}

bool DLL_tex2label_GetLabelData(int32_t index, int32_t* width, int32_t* height, int32_t* x,
                                int32_t* y) {
  return api::Guarded(false,
                      [&] { return layout && layout->GetLabelData(index, width, height, x, y); });
}

int32_t DLL_tex2label_GetLabelLineNum(void) {
  return api::Guarded(0, [] { return layout ? layout->GetLabelLineNum() : 0; });
}

bool DLL_tex2label_GetLabelLineData(int32_t index, int32_t* x, int32_t* y, int32_t* length) {
  return api::Guarded(false,
                      [&] { return layout && layout->GetLabelLineData(index, x, y, length); });
}

}  // extern "C"

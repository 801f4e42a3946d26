// The label layout of the handle interface: each texcalc_layout is a
// label::HostLayout of its own, so layouts share no state. The functions check
// their arguments, turn the outcome into a status, and let no exception out:
// running out of memory is TEXCALC_ERROR_OUT_OF_MEMORY, anything else
// TEXCALC_ERROR_INTERNAL, and a failed call leaves the handle as it was.
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "interface/guard.h"
#include "interface/texcalc2.h"
#include "label/host_layout.h"
#include "text/utf.h"

// Serves label layout to C hosts through a handle that is itself the core layout, derived from it
// with its constructors inherited and nothing added. Each exported function except the freeing one
// goes through Run to a checking function of its own, so exceptions end as statuses. A host
// creates the layout, sets label sizes one by one or through the measuring callback, and
// constructs it; only then can the rule lines be read.
struct texcalc_layout : label::HostLayout {
  using HostLayout::HostLayout;
};

namespace {

using label::HostLayout;

// Runs work under the guard, naming a failed allocation apart from other faults.
template <typename Work>
texcalc_status Run(Work&& work) noexcept {
  return api::Guarded(TEXCALC_ERROR_INTERNAL, [&] {
    // This catch has to sit inside api::Guarded, which is given a single status for whatever
    // escapes the work; without it a failed allocation would be reported as
    // TEXCALC_ERROR_INTERNAL.
    try {
      return work();
    } catch (const std::bad_alloc&) {
      return TEXCALC_ERROR_OUT_OF_MEMORY;
    }
  });
}

texcalc_status Create(const char* tex, size_t length, texcalc_layout** layout) {
  if (layout == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  *layout = nullptr;
  if (tex == nullptr && length != 0) return TEXCALC_ERROR_NULL_ARGUMENT;
  // The limit is compared with the byte length before any conversion. UTF-8 never takes fewer
  // bytes than UTF-16 takes units (√ is 3 bytes and 1 unit), so it bounds the converted text as
  // well.
  if (length > label::Tex2Label::kMaxTextLength) return TEXCALC_ERROR_INVALID_ARGUMENT;
  const std::optional<std::u16string> units =
      text::Utf8ToUtf16(std::string_view(tex == nullptr ? "" : tex, length));
  // Only invalid text gives no value here; empty text converts to an empty string and goes on to
  // get a handle.
  if (!units) return TEXCALC_ERROR_INVALID_UTF8;
  *layout = new texcalc_layout(*units);
  return TEXCALC_OK;
}

texcalc_status LabelCount(const texcalc_layout* layout, size_t* count) {
  if (layout == nullptr || count == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  *count = layout->LabelCount();
  return TEXCALC_OK;
}

// Used for both reading and measuring, so the callback sees a label just as texcalc_layout_label
// would give it. The values go in by position: the order must follow texcalc_label, whose
// neighbouring int32_t fields would accept a swap silently.
void Fill(const label::HostLabel& from, texcalc_label* to) {
  *to = texcalc_label{from.text.data(),
                      from.text.size(),
                      from.superscriptDepth,
                      from.subscriptDepth,
                      from.line,
                      from.command ? 1 : 0,
                      from.width,
                      from.height,
                      from.x,
                      from.y};
}

texcalc_status Label(const texcalc_layout* layout, size_t index, texcalc_label* label) {
  if (layout == nullptr || label == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  if (index >= layout->LabelCount()) return TEXCALC_ERROR_OUT_OF_RANGE;
  Fill(layout->Label(index), label);
  return TEXCALC_OK;
}

texcalc_status SetSize(texcalc_layout* layout, size_t index, int32_t width, int32_t height) {
  if (layout == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  // All checks come before the change, so a refused call keeps the old size; when index and size
  // are both bad, the index is reported.
  if (index >= layout->LabelCount()) return TEXCALC_ERROR_OUT_OF_RANGE;
  if (!HostLayout::ValidSize(width, height)) return TEXCALC_ERROR_INVALID_ARGUMENT;
  layout->SetSize(index, width, height);
  return TEXCALC_OK;
}

texcalc_status Construct(texcalc_layout* layout, int32_t* width, int32_t* height) {
  if (layout == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  // Null width or height pointers are passed through as they are, so HostLayout::Construct must go
  // on accepting them.
  return layout->Construct(width, height) ? TEXCALC_OK : TEXCALC_ERROR_EMPTY;
}

// Starts at zero so that a callback that reports success without writing a size gives a 0 by 0
// label, not an indeterminate value.
struct Size {
  int32_t width = 0;
  int32_t height = 0;
};

// Asks the host for every size first and changes the layout only once all of
// them have come back valid, so a failed measure leaves it as it was.
texcalc_status Measure(texcalc_layout* layout, texcalc_measure_fn measure, void* userData,
                       int32_t* width, int32_t* height) {
  if (layout == nullptr || measure == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  if (layout->LabelCount() == 0) return TEXCALC_ERROR_EMPTY;
  std::vector<Size> sizes(layout->LabelCount());
  for (size_t i = 0; i < sizes.size(); ++i) {
    texcalc_label label;
    Fill(layout->Label(i), &label);
    if (measure(userData, &label, &sizes[i].width, &sizes[i].height) != 0) {
      return TEXCALC_ERROR_CALLBACK;
    }
    if (!HostLayout::ValidSize(sizes[i].width, sizes[i].height)) {
      return TEXCALC_ERROR_INVALID_ARGUMENT;
    }
  }
  for (size_t i = 0; i < sizes.size(); ++i) layout->SetSize(i, sizes[i].width, sizes[i].height);
  return Construct(layout, width, height);
}

texcalc_status RuleCount(const texcalc_layout* layout, size_t* count) {
  if (layout == nullptr || count == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  // Tested before the count is read, so an unconstructed layout is told apart from a constructed
  // one without rule lines, which gives 0 and TEXCALC_OK.
  if (!layout->Constructed()) return TEXCALC_ERROR_WRONG_ORDER;
  *count = layout->RuleCount();
  return TEXCALC_OK;
}

texcalc_status Rule(const texcalc_layout* layout, size_t index, texcalc_rule* rule) {
  if (layout == nullptr || rule == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  if (!layout->Constructed()) return TEXCALC_ERROR_WRONG_ORDER;
  if (index >= layout->RuleCount()) return TEXCALC_ERROR_OUT_OF_RANGE;
  const label::LabelLine& line = layout->Rule(index);
  *rule = texcalc_rule{line.x, line.y, line.length};
  return TEXCALC_OK;
}

}  // namespace

extern "C" {

texcalc_status texcalc_layout_create(const char* tex, size_t length, texcalc_layout** layout) {
  return Run([&] { return Create(tex, length, layout); });
}

// Deletes through the same type that Create allocated, so the base class needs no virtual
// destructor for this.
void texcalc_layout_free(texcalc_layout* layout) { delete layout; }

texcalc_status texcalc_layout_label_count(const texcalc_layout* layout, size_t* count) {
  return Run([&] { return LabelCount(layout, count); });
}

texcalc_status texcalc_layout_label(const texcalc_layout* layout, size_t index,
                                    texcalc_label* label) {
  return Run([&] { return Label(layout, index, label); });
}

texcalc_status texcalc_layout_set_size(texcalc_layout* layout, size_t index, int32_t width,
                                       int32_t height) {
  return Run([&] { return SetSize(layout, index, width, height); });
}

texcalc_status texcalc_layout_construct(texcalc_layout* layout, int32_t* width, int32_t* height) {
  return Run([&] { return Construct(layout, width, height); });
}

texcalc_status texcalc_layout_measure(texcalc_layout* layout, texcalc_measure_fn measure,
                                      void* user_data, int32_t* width, int32_t* height) {
  // The host's callback runs inside Run, so a C++ exception it throws becomes a status; sizes are
  // applied only after the last callback, so the layout is unchanged in that case.
  return Run([&] { return Measure(layout, measure, user_data, width, height); });
}

texcalc_status texcalc_layout_rule_count(const texcalc_layout* layout, size_t* count) {
  return Run([&] { return RuleCount(layout, count); });
}

texcalc_status texcalc_layout_rule(const texcalc_layout* layout, size_t index, texcalc_rule* rule) {
  return Run([&] { return Rule(layout, index, rule); });
}

}  // extern "C"

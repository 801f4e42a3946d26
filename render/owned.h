// A C library's object owned by a std::unique_ptr that releases it with the
// library's own function: Owned<cairo_t, cairo_destroy>.
#pragma once

#include <memory>

namespace render {

template <auto Release>
struct Releaser {
  template <typename T>
  void operator()(T* object) const {
    Release(object);
  }
};

template <typename T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

}  // namespace render

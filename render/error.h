// The renderer's one kind of failure: one the user can act on, with a message
// that says what and where (a file name, a limit).
#pragma once

#include <stdexcept>

namespace render {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace render

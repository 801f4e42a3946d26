// The TeX text of the label layout: UTF-16 units that split into tokens by
// the label table (blanks LF, CR and space; backslash, braces, ^ and _
// single; every other unit runs with its neighbours).
#pragma once

#include "text/char_classes.h"
#include "text/token_string.h"

namespace label {

using TexText = text::BaseString<text::LabelCharClass>;

}  // namespace label

# Warnings for the project's own code; Boost and the test frameworks come in as
# system headers and are not held to them.
add_library(texcalc_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(texcalc_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wmissing-declarations
    # GCC 12 reports out-of-bounds copies inside std::basic_string that cannot happen.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overread>
    $<$<BOOL:${TEXCALC_WERROR}>:-Werror>)
endif()

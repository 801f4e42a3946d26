# Boost for a WebAssembly build. Emscripten compiles against its own C
# library; putting the system include folder on the path would mix glibc's
# headers into it. Only the boost/ folder is linked into a private include
# folder in the build tree, and Boost::headers points there.
find_path(TEXCALC_BOOST_INCLUDE_DIR boost/version.hpp
  PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH
  DOC "Folder holding the boost/ headers (only boost/ is used from it)")
if(NOT TEXCALC_BOOST_INCLUDE_DIR)
  message(FATAL_ERROR "Boost headers not found; set TEXCALC_BOOST_INCLUDE_DIR")
endif()
set(TEXCALC_BOOST_PRIVATE_DIR ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${TEXCALC_BOOST_PRIVATE_DIR})
if(NOT EXISTS ${TEXCALC_BOOST_PRIVATE_DIR}/boost)
  file(CREATE_LINK ${TEXCALC_BOOST_INCLUDE_DIR}/boost ${TEXCALC_BOOST_PRIVATE_DIR}/boost SYMBOLIC)
endif()
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE ${TEXCALC_BOOST_PRIVATE_DIR})
# The library catches exceptions (number parsing, the guards of the exported
# functions); Emscripten's default would abort on the first catch instead.
target_compile_options(Boost::headers INTERFACE -fexceptions)
target_link_options(Boost::headers INTERFACE -fexceptions)

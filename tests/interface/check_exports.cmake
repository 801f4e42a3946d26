# Fails unless the dynamic symbols the library defines are the functions the
# public headers declare, as cmake/ExportRules.cmake says: the 22 DLL_*
# functions and the texcalc_* functions of the handle interface, nothing else.
# Usage: cmake -DLIBRARY=libtexcalc.so -DHEADER=texcalc.h -DHANDLE_HEADER=texcalc2.h -P check_exports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ExportRules.cmake)
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX MATCH "[^ ]+$" name "${line}")
  list(APPEND exported ${name})
endforeach()
texcalc_check_export_names("${exported}" ${HEADER} ${HANDLE_HEADER})

# The rule both platforms' export checks apply to the names a library
# exports: exactly the 22 DLL_* functions of texcalc.h, and the texcalc_*
# functions of texcalc2.h by family, each family (the layout, and all the
# rest) exported either completely or not at all, the rest always. Nothing
# else leaves the library.
# Include, then call texcalc_check_export_names("<exported names>" <texcalc.h> <texcalc2.h>).
cmake_policy(VERSION 3.25)

function(texcalc_declared_functions header prefix out)
  file(READ ${header} text)
  string(REGEX MATCHALL "TEXCALC_API[^;(]*[ *](${prefix}[A-Za-z0-9_]+)\\(" declarations "${text}")
  set(names "")
  foreach(d IN LISTS declarations)
    string(REGEX REPLACE ".*[ *](${prefix}[A-Za-z0-9_]+)\\($" "\\1" name "${d}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Fails unless every name of `family` is in `exported`, or (when `optional`)
# none is.
function(texcalc_require_family label family exported optional)
  set(missing "")
  set(present 0)
  foreach(name IN LISTS family)
    if(name IN_LIST exported)
      math(EXPR present "${present} + 1")
    else()
      list(APPEND missing ${name})
    endif()
  endforeach()
  if(missing AND (present GREATER 0 OR NOT optional))
    message(FATAL_ERROR "${label}: declared, not exported: ${missing}")
  endif()
endfunction()

function(texcalc_check_export_names exported classicHeader handleHeader)
  texcalc_declared_functions(${classicHeader} "DLL_" classic)
  list(LENGTH classic classicCount)
  if(NOT classicCount EQUAL 22)
    message(FATAL_ERROR "texcalc.h declares ${classicCount} DLL_ functions, not 22: ${classic}")
  endif()
  texcalc_declared_functions(${handleHeader} "texcalc_" handle)
  set(layout ${handle})
  list(FILTER layout INCLUDE REGEX "^texcalc_layout_")
  set(core ${handle})
  list(FILTER core EXCLUDE REGEX "^texcalc_layout_")

  set(extra ${exported})
  list(REMOVE_ITEM extra ${classic} ${handle})
  if(extra)
    message(FATAL_ERROR "exported, not declared in the headers: ${extra}")
  endif()
  texcalc_require_family("texcalc.h" "${classic}" "${exported}" FALSE)
  texcalc_require_family("texcalc2.h" "${core}" "${exported}" FALSE)
  texcalc_require_family("texcalc2.h layout" "${layout}" "${exported}" TRUE)
  list(LENGTH exported count)
  message(STATUS "exports: ${count} functions of the headers, undecorated")
endfunction()

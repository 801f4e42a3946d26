# Reads a DLL's export and import tables with objdump -p and fails unless
#   CHECK=ExportsExactlyTheHeadersFunctions: the export table holds exactly
#     the 22 functions the public header declares and the texcalc_ functions
#     the handle header declares, by their plain names (no leading
#     underscore, no @N suffix of a stdcall function);
#   CHECK=ImportsOnlySystemLibraries: every imported DLL is one of Windows'
#     own (no C++ runtime, libgcc or winpthread DLL to ship beside it).
# Usage: cmake -DOBJDUMP=... -DLIBRARY=texcalc.dll -DHEADER=texcalc.h
#          -DHANDLE_HEADER=texcalc2.h -DCHECK=... -P CheckDll.cmake
set(kSystemDlls kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${dump}")

if(CHECK STREQUAL "ExportsExactlyTheHeadersFunctions")
  file(READ ${HEADER} header)
  string(REGEX MATCHALL "TEXCALC_API[^;(]*[ *](DLL_[A-Za-z0-9_]+)\\(" declarations "${header}")
  set(declared "")
  foreach(d IN LISTS declarations)
    string(REGEX REPLACE ".*[ *](DLL_[A-Za-z0-9_]+)\\($" "\\1" name "${d}")
    list(APPEND declared ${name})
  endforeach()
  list(LENGTH declared declaredCount)
  if(NOT declaredCount EQUAL 22)
    message(FATAL_ERROR "the header declares ${declaredCount} functions, not 22: ${declared}")
  endif()
  if(HANDLE_HEADER)
    file(READ ${HANDLE_HEADER} handleHeader)
    string(REGEX MATCHALL "TEXCALC_API[^;(]*[ *](texcalc_[a-z0-9_]+)\\(" handleDeclarations
           "${handleHeader}")
    foreach(d IN LISTS handleDeclarations)
      string(REGEX REPLACE ".*[ *](texcalc_[a-z0-9_]+)\\($" "\\1" name "${d}")
      list(APPEND declared ${name})
    endforeach()
  endif()
  list(LENGTH declared declaredCount)

  # The name table: lines "[   0] NAME" after "[Ordinal/Name Pointer] Table".
  set(exported "")
  set(inTable FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
      set(inTable TRUE)
    elseif(inTable AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND exported "${CMAKE_MATCH_1}")
    elseif(inTable)
      set(inTable FALSE)
    endif()
  endforeach()

  list(SORT declared)
  list(SORT exported)
  if(NOT exported STREQUAL declared)
    set(extra ${exported})
    list(REMOVE_ITEM extra ${declared})
    set(missing ${declared})
    if(exported)
      list(REMOVE_ITEM missing ${exported})
    endif()
    message(FATAL_ERROR "export table differs from the header\n"
                        "  exported, not declared: ${extra}\n"
                        "  declared, not exported: ${missing}")
  endif()
  message(STATUS "exports: the header's ${declaredCount} functions, undecorated")

elseif(CHECK STREQUAL "ImportsOnlySystemLibraries")
  set(imported "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*DLL Name: (.+)$")
      string(TOLOWER "${CMAKE_MATCH_1}" dll)
      list(APPEND imported ${dll})
    endif()
  endforeach()
  if(NOT imported)
    message(FATAL_ERROR "no import table found in ${LIBRARY}")
  endif()
  set(foreign ${imported})
  list(REMOVE_ITEM foreign ${kSystemDlls})
  if(foreign)
    message(FATAL_ERROR "imports DLLs that are not the system's own: ${foreign}")
  endif()
  message(STATUS "imports: ${imported}")

else()
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()

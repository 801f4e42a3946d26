# Reads a DLL's export and import tables with objdump -p and fails unless
#   CHECK=ExportsExactlyTheHeadersFunctions: the export table holds the
#     functions the public headers declare as ExportRules.cmake says, by their
#     plain names (no leading underscore, no @N suffix of a stdcall function);
#   CHECK=ImportsOnlySystemLibraries: every imported DLL is one of Windows'
#     own (no C++ runtime, libgcc or winpthread DLL to ship beside it).
# Usage: cmake -DOBJDUMP=... -DLIBRARY=texcalc.dll -DHEADER=texcalc.h
#              -DHANDLE_HEADER=texcalc2.h -DCHECK=... -P CheckDll.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ExportRules.cmake)
set(kSystemDlls kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${dump}")

if(CHECK STREQUAL "ExportsExactlyTheHeadersFunctions")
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
  texcalc_check_export_names("${exported}" ${HEADER} ${HANDLE_HEADER})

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

# Settings for Windows builds, and for running the cross-built Windows
# programs under Wine when the build itself runs on Linux.
#  - The library is texcalc.dll (no "lib" prefix); its import library keeps
#    the mingw name libtexcalc.dll.a.
#  - Every program and DLL lands in bin/, so that the test programs find the
#    DLL beside them as a Windows host would.
#  - Boost is used through its headers only, which are the same for every
#    target: a cross build without Boost in its sysroot takes the build
#    machine's headers through a folder holding nothing but boost/, so that no
#    other header of the build machine can shadow the target's own.
#  - Under Wine, the programs run in a throwaway prefix inside the build
#    folder, with no display and no Wine messages (cmake/wine-run.sh.in).
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Boost.Config marks mingw's thread_local as unusable, and Boost.Math then
# prints a note in every file that includes it; the functions are unaffected.
add_compile_definitions(BOOST_MATH_DISABLE_DEPRECATED_03_WARNING)

if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()

find_path(TEXCALC_TARGET_BOOST_INCLUDE boost/version.hpp)
if(NOT TEXCALC_TARGET_BOOST_INCLUDE AND NOT Boost_INCLUDE_DIR)
  find_path(TEXCALC_HOST_BOOST_INCLUDE boost/version.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(boost_only ${CMAKE_BINARY_DIR}/boost-headers)
  file(MAKE_DIRECTORY ${boost_only})
  file(CREATE_LINK ${TEXCALC_HOST_BOOST_INCLUDE}/boost ${boost_only}/boost SYMBOLIC)
  set(Boost_INCLUDE_DIR ${boost_only} CACHE PATH "Boost headers for the target")
  set(Boost_NO_BOOST_CMAKE ON)
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
  find_program(TEXCALC_WINE wine)
  find_program(TEXCALC_WINEBOOT wineboot)
  find_program(TEXCALC_WINESERVER wineserver)
  if(TEXCALC_WINE AND TEXCALC_WINEBOOT AND TEXCALC_WINESERVER)
    set(TEXCALC_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
                   @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
  else()
    message(WARNING "wine not found: the Windows tests will be built but cannot run")
  endif()
endif()

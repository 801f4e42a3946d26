# Cross build for 32-bit Windows with Debian's mingw-w64 toolchain
# (g++-mingw-w64-i686-posix). The posix threading variant is the one whose
# libstdc++ has std::thread; it is named explicitly so that the build does not
# depend on which variant the system's alternatives point to.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(TEXCALC_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TEXCALC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEXCALC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TEXCALC_MINGW_PREFIX}-windres)

# Libraries and headers come from the mingw sysroot; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TEXCALC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread are linked into every binary, so that the
# DLL and the test programs import nothing but the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

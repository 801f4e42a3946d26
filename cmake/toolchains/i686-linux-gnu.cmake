# 32-bit Linux build with the host's g++ and Debian's multilib packages
# (g++-multilib): size_t, pointers and long are 32 bits wide, and long double
# is the x87 80-bit type in 12 bytes, as on 32-bit Windows.
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
# Search the 32-bit library folders first.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(FIND_LIBRARY_USE_LIB32_PATHS ON)

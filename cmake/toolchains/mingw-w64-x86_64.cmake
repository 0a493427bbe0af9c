# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, which std::thread and std::mutex need), linked statically so that a
# built .exe runs on a bare Windows or under Wine without any MinGW DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MOKULO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MOKULO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOKULO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MOKULO_MINGW_PREFIX}-windres)
set(CMAKE_AR ${MOKULO_MINGW_PREFIX}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MOKULO_MINGW_PREFIX}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers, libraries and CMake packages come from the MinGW sysroot and from
# the prefixes given on the command line (a cross-built Qt), never from the
# build machine's own (a Linux Qt); programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MOKULO_MINGW_PREFIX} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into every executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Test programs (and GoogleTest's test discovery) run under Wine. Debian's
# wine64 lives outside PATH when the 32-bit half is missing; plain wine finds it.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(MOKULO_WINE NAMES wine64 wine PATHS /usr/lib/wine)
    if(MOKULO_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${MOKULO_WINE})
    endif()
endif()

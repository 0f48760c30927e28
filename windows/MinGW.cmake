# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers

# Cross-building the Windows program on Debian: MinGW-w64 for 64-bit Windows, with the posix
# thread model (the win32 one has no std::mutex or std::thread), the C and C++ runtimes linked
# in, and wine to run what the build makes, so that ctest runs the tests under it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLL of the compiler's beside the program: only Windows' own are imported.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's wine wrapper looks for the 32-bit loader first and warns without it.
find_program(PELARIN_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT PELARIN_WINE)
    find_program(PELARIN_WINE NAMES wine64 wine)
endif()
if(PELARIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PELARIN_WINE})
endif()

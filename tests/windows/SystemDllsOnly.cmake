# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers

# Fails when PROGRAM imports a DLL that is not Windows' own, naming it: the program and its
# installer must run on a Windows without anything else installed.
#   cmake -DOBJDUMP=... -DPROGRAM=pelarin.exe -P SystemDllsOnly.cmake
cmake_minimum_required(VERSION 3.25)
set(windows_own advapi32 comctl32 comdlg32 gdi32 kernel32 msvcrt ole32 oleaut32 shell32
    shlwapi user32 uxtheme version winmm)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "${PROGRAM} imports no DLL: not a Windows program?")
endif()
set(foreign "")
foreach(import IN LISTS imports)
    string(REGEX REPLACE "DLL Name: ([^.]+)\\.[dD][lL][lL]" "\\1" name "${import}")
    string(TOLOWER "${name}" name)
    if(NOT name IN_LIST windows_own)
        list(APPEND foreign "${import}")
    endif()
endforeach()
if(foreign)
    message(FATAL_ERROR "${PROGRAM} needs DLLs that are not Windows' own: ${foreign}")
endif()
list(LENGTH imports count)
message(STATUS "${count} DLLs imported, all Windows' own")

# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers

# The stored window layouts, read from the same .ui files that the Linux windows are built
# from, so that both systems show one layout: each control's name, place, size and text, as
# rows of C++ for the Win32 windows.
#   pelarin_stored_layout(OUTPUT file.inc FORMS a.ui b.ui)
function(pelarin_stored_layout)
    cmake_parse_arguments(PARSE_ARGV 0 layout "" "OUTPUT" "FORMS")
    set(rows "// Made by the build from the stored layouts; edit those.\n")
    foreach(form IN LISTS layout_FORMS)
        file(READ ${form} text)
        # Entities first: a list item must not hold the ";" that ends one. The texts become
        # C++ string literals.
        string(REPLACE "&quot;" "\\\"" text "${text}")
        string(REPLACE "&apos;" "'" text "${text}")
        string(REPLACE "&lt;" "<" text "${text}")
        string(REPLACE "&gt;" ">" text "${text}")
        string(REPLACE "&amp;" "&" text "${text}")
        string(REPLACE ";" "\\073" text "${text}")
        set(blank "[ \t\r\n]*")
        set(geometry "name=\"([A-Za-z0-9]+)\">${blank}<property name=\"geometry\"><rect><x>(-?[0-9]+)</x><y>(-?[0-9]+)</y><width>([0-9]+)</width><height>([0-9]+)</height></rect></property>")
        set(caption "(${blank}<property name=\"(text|windowTitle)\"><string>([^<]*)</string>)?")
        string(REGEX MATCHALL "${geometry}${caption}" controls "${text}")
        if(NOT controls)
            message(FATAL_ERROR "${form}: no control with a place and size")
        endif()
        set(window "")
        foreach(control IN LISTS controls)
            string(REGEX MATCH "${geometry}${caption}" _ "${control}")
            if(window STREQUAL "")
                set(window "${CMAKE_MATCH_1}")
            endif()
            string(APPEND rows "{\"${window}\", \"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2}, "
                "${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}, u8\"${CMAKE_MATCH_8}\"},\n")
        endforeach()
    endforeach()
    file(CONFIGURE OUTPUT ${layout_OUTPUT} CONTENT "${rows}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layout_FORMS})
endfunction()

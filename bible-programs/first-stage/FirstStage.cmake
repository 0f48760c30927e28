# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers

# pelarin_first_stage(<name> FOLDER <folder> PROGRAM <target> PROGRAM_FOLDER <folder> [RECORDS])
#
# Builds the first stage <name> of a served program in FOLDER (relative to the installation's
# prefix; the build tree has the same layout) and puts the real program, the executable target
# PROGRAM, into PROGRAM_FOLDER. The first stage leaves at once when the readings are served on
# the session bus (or, without a bus, when the program's instance without a bus runs) and
# becomes PROGRAM otherwise (see FirstStage.h). RECORDS:
# record starts when the tests ask for it (PELARIN_QVWIN_RECORD=1).
function(pelarin_first_stage name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "RECORDS" "FOLDER;PROGRAM;PROGRAM_FOLDER" "")
    set(program "${name}")
    file(RELATIVE_PATH nextFolder /${arg_FOLDER} /${arg_PROGRAM_FOLDER})
    if(nextFolder)
        string(APPEND nextFolder /)
    endif()
    set(next "${nextFolder}$<TARGET_FILE_NAME:${arg_PROGRAM}>")
    if(arg_RECORDS)
        set(records true)
    else()
        set(records false)
    endif()
    set(main ${CMAKE_CURRENT_BINARY_DIR}/${name}-first-stage.cpp)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/FirstStageMain.cpp.in ${main}.in @ONLY)
    file(GENERATE OUTPUT ${main} INPUT ${main}.in)

    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE pelarin_first_stage pelarin_warnings)
    # The C++ library's few pieces that it uses are linked in: loading the shared one would
    # take most of a start that leaves at once.
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${arg_FOLDER})
    set_target_properties(${arg_PROGRAM} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${arg_PROGRAM_FOLDER})
    add_dependencies(${name} ${arg_PROGRAM})
    install(TARGETS ${name} RUNTIME DESTINATION ${arg_FOLDER})
    install(TARGETS ${arg_PROGRAM} RUNTIME DESTINATION ${arg_PROGRAM_FOLDER})
endfunction()

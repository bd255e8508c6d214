# How the list in cmake/Targets.cmake becomes the build: one object library per folder of sources
# (the folder's own *.cpp, not its subfolders', gathered anew whenever a file is added or removed),
# and programs that link the closure of the targets they name. tools/check_layers.py reads the same
# list to check every #include against the declared edges.
#
#   tb_target(NAME FOLDER [ENTRY] [NATIVE] [DEPENDS TARGET...] [UPWARD TARGET...] [LIBS LIBRARY...])
#     DEPENDS  the targets whose headers this one may include (each named directly, not reached
#              through another target) and whose objects its programs need
#     UPWARD   like DEPENDS, but against the layers: an edge still to be untangled, drawn apart in
#              docs/architecture.md and left out of the check for cycles
#     LIBS     outside libraries (imported targets) its sources or headers use
#     ENTRY    the folder holds programs' own sources (a main), compiled by the programs themselves
#     NATIVE   not in the Emscripten build: its includes are under #ifndef __EMSCRIPTEN__ there, and
#              the web programs link it through none of their targets
#
#   tb_program(NAME SOURCES FILE... LINKS TARGET...)
#     an executable of FILE... with the objects of every target the LINKS reach

# Components register themselves with static registrars, so every program links the object files
# of its targets whole (no registrar can be dropped by the linker); object libraries give exactly that.

set(TB_TARGETS "")

function(tb_target name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "ENTRY;NATIVE" "" "DEPENDS;UPWARD;LIBS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "cmake/Targets.cmake: ${name}: unexpected ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}")
        message(FATAL_ERROR "cmake/Targets.cmake: ${name}: no folder ${folder}")
    endif()
    set(TB_TARGETS ${TB_TARGETS} ${name} PARENT_SCOPE)
    set_property(GLOBAL PROPERTY TB_FOLDER_${name} "${folder}")
    set_property(GLOBAL PROPERTY TB_DEPENDS_${name} ${arg_DEPENDS} ${arg_UPWARD})
    set_property(GLOBAL PROPERTY TB_LIBS_${name} ${arg_LIBS})
    set_property(GLOBAL PROPERTY TB_ENTRY_${name} ${arg_ENTRY})
    if(arg_NATIVE AND EMSCRIPTEN)
        set_property(GLOBAL PROPERTY TB_ENTRY_${name} ON)
        set_property(GLOBAL PROPERTY TB_SKIPPED_${name} ON)
    endif()
endfunction()

# tb_layer_targets(OUT LAYER): the targets whose folders are in LAYER (app, game or engine).
function(tb_layer_targets out layer)
    set(found "")
    foreach(t ${TB_TARGETS})
        get_property(folder GLOBAL PROPERTY TB_FOLDER_${t})
        string(REPLACE "/" ";" parts "${folder}")
        list(GET parts 0 top)
        if(top STREQUAL layer)
            list(APPEND found ${t})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# tb_closure(OUT TARGET...): the targets given and every target they depend on, sorted by name.
function(tb_closure out)
    set(seen "")
    set(todo ${ARGN})
    while(todo)
        list(POP_FRONT todo t)
        if(t IN_LIST seen)
            continue()
        endif()
        get_property(folder GLOBAL PROPERTY TB_FOLDER_${t})
        if(NOT folder)
            message(FATAL_ERROR "cmake/Targets.cmake: no target ${t}")
        endif()
        get_property(skipped GLOBAL PROPERTY TB_SKIPPED_${t})
        if(skipped)
            continue()
        endif()
        list(APPEND seen ${t})
        get_property(deps GLOBAL PROPERTY TB_DEPENDS_${t})
        list(APPEND todo ${deps})
    endwhile()
    list(SORT seen)
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Every source file under the layered folders must sit in a declared target's folder: a new folder
# fails here, saying where to declare it, instead of compiling into nothing.
function(tb_check_folders)
    set(folders "")
    set(tops "")
    foreach(t ${TB_TARGETS})
        get_property(folder GLOBAL PROPERTY TB_FOLDER_${t})
        list(APPEND folders "${folder}")
        string(REPLACE "/" ";" parts "${folder}")
        list(GET parts 0 top)
        list(APPEND tops "${top}")
    endforeach()
    list(REMOVE_DUPLICATES tops)
    set(globs "")
    foreach(top ${tops})
        list(APPEND globs "${CMAKE_SOURCE_DIR}/${top}/*.cpp" "${CMAKE_SOURCE_DIR}/${top}/*.h")
    endforeach()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}" ${globs})
    foreach(f ${files})
        get_filename_component(dir "${f}" DIRECTORY)
        if(NOT dir IN_LIST folders)
            string(REPLACE "/" "_" suggestion "${dir}")
            message(FATAL_ERROR "${f}: the folder ${dir} belongs to no target. Declare it in "
                "cmake/Targets.cmake: tb_target(${suggestion} ${dir} DEPENDS <the targets it includes>)")
        endif()
    endforeach()
endfunction()

# The object libraries, made once the whole list is read (a target may name one declared after it).
function(tb_make_targets)
    tb_check_folders()
    foreach(t ${TB_TARGETS})
        get_property(entry GLOBAL PROPERTY TB_ENTRY_${t})
        if(entry)
            continue()
        endif()
        get_property(folder GLOBAL PROPERTY TB_FOLDER_${t})
        file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
        if(NOT srcs)
            # An object library needs one source even before its folder has any.
            set(stub "${CMAKE_BINARY_DIR}/stub_${t}.cpp")
            if(NOT EXISTS "${stub}")
                file(WRITE "${stub}" "// empty translation unit\n")
            endif()
            set(srcs "${stub}")
        endif()
        # Built when a program needs it: a build without the window compiles none of the window's code.
        add_library(${t} OBJECT EXCLUDE_FROM_ALL ${srcs})
        tb_compile_settings(${t})
        # The outside libraries of everything below, so that a header of a lower target that
        # includes one compiles here too.
        tb_closure(below ${t})
        set(libs "")
        foreach(b ${below})
            get_property(l GLOBAL PROPERTY TB_LIBS_${b})
            list(APPEND libs ${l})
        endforeach()
        list(REMOVE_DUPLICATES libs)
        target_link_libraries(${t} PUBLIC ${TB_COMMON_LIBS} ${libs})
    endforeach()
endfunction()

# The settings every target and program of ours compiles with.
function(tb_compile_settings t)
    target_include_directories(${t} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${t} PRIVATE ${TB_WARNINGS})
    target_compile_definitions(${t} PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
    if(EMSCRIPTEN)
        target_include_directories(${t} SYSTEM PUBLIC ${CMAKE_SOURCE_DIR}/web/include ${TB_WEB_HEADERS})
        target_compile_options(${t} PRIVATE ${TB_WEB_COMPILE_OPTIONS})
    endif()
endfunction()

function(tb_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    tb_closure(objects ${arg_LINKS})
    set(libs "")
    foreach(o ${objects})
        get_property(entry GLOBAL PROPERTY TB_ENTRY_${o})
        if(NOT entry)
            list(APPEND libs ${o})
        endif()
    endforeach()
    if(NOT arg_SOURCES)
        # A program made only of its targets' objects (its main is in one of them).
        set(arg_SOURCES "${CMAKE_BINARY_DIR}/stub_${name}.cpp")
        if(NOT EXISTS "${arg_SOURCES}")
            file(WRITE "${arg_SOURCES}" "// empty translation unit\n")
        endif()
    endif()
    add_executable(${name} ${arg_SOURCES})
    tb_compile_settings(${name})
    target_link_libraries(${name} PRIVATE ${libs})
endfunction()

# Build-time checks that `make check` runs, and `make test` for a tree that `make check` has not passed on. Both are
# configuration, when every target and its sources are known.
#
# Every header compiles on its own: a header that leans on what its includer happened to include first breaks the
# next file that includes it first. Each header gets a generated translation unit that includes it twice (the second
# time proves its guard); the target `check_headers` builds them all.
#
# Every source compiles on its own too. A merged unit (TESVIK_QUICK_BUILD) compiles a source after the others of its
# unit, so a source that leans on a header an earlier one included still builds there and fails in a build that
# compiles it alone. The target `check_sources` compiles each source of every merged-unit target alone, to its syntax
# only. A source whose first include is a header of the project is checked with that header included before it as
# well: that unit proves the header on its own and its guard, so the header needs no unit of its own, and the two
# checks together parse little more than the header check alone did. Those headers are proven by `check_sources`
# alone: `check_headers` holds the units of the rest.
#
# A build without merged units compiles every source alone already: there the build itself is the sources' check.
# Its sources get the same first header included before them, and `check_sources` is empty. A full compile of a
# source costs about a sixth more than its syntax-only check, far less than a second build of it; CI's sanitizer
# build is made this way (Makefile), over the precompiled outside headers each source's first header includes itself
# (TESVIK_PRELUDE_HEADERS, scripts/prelude_compile.py), which proves that header as well as no prelude would.
add_custom_target(check_headers)
add_custom_target(check_sources)

#   tesvik_check_headers(<folder> <target> [<imported library>...]): the headers of <folder> (under the source root),
#   compiled with the include roots and definitions of <target>, the target that builds that folder's sources, and
#   the usage requirements of the outside libraries (Qt) its headers include.
function(tesvik_check_headers folder target)
    string(MAKE_C_IDENTIFIER ${folder} name)
    # The check is made at the end, in the top folder: the outside libraries found in this folder must be seen from
    # there.
    foreach(library IN LISTS ARGN)
        if(TARGET ${library})
            get_target_property(imported ${library} IMPORTED)
            get_target_property(global ${library} IMPORTED_GLOBAL)
            get_target_property(found_in ${library} SOURCE_DIR)
            if(imported AND NOT global AND found_in STREQUAL CMAKE_CURRENT_SOURCE_DIR)
                set_target_properties(${library} PROPERTIES IMPORTED_GLOBAL TRUE)
            endif()
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TESVIK_HEADER_CHECKS ${name})
    set_property(GLOBAL PROPERTY TESVIK_HEADER_CHECK_${name} ${folder} ${target} ${ARGN})
endfunction()

# tesvik_add_checks(): the source checks of the whole project, then the header checks of the headers they leave.
function(tesvik_add_checks)
    tesvik_add_source_checks(${PROJECT_SOURCE_DIR})
    if(TESVIK_PRELUDE_HEADERS)
        tesvik_list_shared_first_headers()
    endif()
    get_property(checks GLOBAL PROPERTY TESVIK_HEADER_CHECKS)
    foreach(name IN LISTS checks)
        get_property(arguments GLOBAL PROPERTY TESVIK_HEADER_CHECK_${name})
        tesvik_add_header_check(${name} ${arguments})
    endforeach()
endfunction()

# The headers that more than one source includes first, for the compiler launcher, which precompiles each of them
# once (scripts/prelude_compile.py): one path a line, in shared_first_headers.txt of the build folder.
function(tesvik_list_shared_first_headers)
    get_property(headers GLOBAL PROPERTY TESVIK_HEADERS_CHECKED_FIRST)
    list(SORT headers)
    set(previous "")
    set(shared "")
    foreach(header IN LISTS headers)
        if(header STREQUAL previous AND NOT header IN_LIST shared)
            list(APPEND shared ${header})
        endif()
        set(previous ${header})
    endforeach()
    list(JOIN shared "\n" text)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/shared_first_headers.txt CONTENT "${text}\n" @ONLY)
endfunction()

function(tesvik_add_header_check name folder target)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    get_property(checked GLOBAL PROPERTY TESVIK_HEADERS_CHECKED_FIRST)
    set(units)
    foreach(header IN LISTS headers)
        if(header IN_LIST checked)
            continue()
        endif()
        get_filename_component(stem ${header} NAME_WE)
        set(unit ${PROJECT_BINARY_DIR}/check_headers/${name}/${stem}.cpp)
        file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
        # Included first as a source's first header is, so that a prelude is chosen by what the header reaches.
        set_property(SOURCE ${unit} APPEND PROPERTY COMPILE_OPTIONS "-include;${header}")
        list(APPEND units ${unit})
    endforeach()
    if(NOT units)
        return()
    endif()
    add_library(check_headers_${name} OBJECT EXCLUDE_FROM_ALL ${units})
    # One unit per header, never merged: a merged unit would see the headers included before it. The units only have
    # to compile, as the sources' check does (tesvik_add_source_check).
    if(TESVIK_PRELUDE_HEADERS)
        # The flags of the sources, so that the units share their preludes (a syntax check makes no code anyway).
        set(launcher ${TESVIK_PRELUDE_LAUNCHER} --syntax-only)
    else()
        set(launcher ${PROJECT_SOURCE_DIR}/scripts/syntax_only.sh)
        target_compile_options(check_headers_${name} PRIVATE -g0 -fno-sanitize=all)
    endif()
    set_target_properties(check_headers_${name} PROPERTIES UNITY_BUILD OFF CXX_COMPILER_LAUNCHER "${launcher}")
    target_include_directories(check_headers_${name} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(check_headers_${name} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_link_libraries(check_headers_${name} PRIVATE ${ARGN})
    # Waits for the headers generated at build time, not for the target itself: the check builds no program.
    add_dependencies(check_headers_${name} generated_headers)
    add_dependencies(check_headers check_headers_${name})
endfunction()

# The header a source includes first, when it is one of the project's (beside the source or under src/); empty
# otherwise.
function(tesvik_first_header result source)
    set(${result} "" PARENT_SCOPE)
    file(STRINGS ${source} first REGEX "^#include" LIMIT_COUNT 1)
    if(NOT first MATCHES "^#include \"([^\"]+)\"")
        return()
    endif()
    get_filename_component(folder ${source} DIRECTORY)
    foreach(candidate ${folder}/${CMAKE_MATCH_1} ${PROJECT_SOURCE_DIR}/src/${CMAKE_MATCH_1})
        if(EXISTS ${candidate})
            file(REAL_PATH ${candidate} candidate)
            set(${result} ${candidate} PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

#   tesvik_add_source_checks(<directory>): the checks of the merged-unit targets of the directory and those below it.
function(tesvik_add_source_checks directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(unity ${target} UNITY_BUILD)
        if(unity)
            tesvik_add_source_check(${target})
        elseif(NOT TESVIK_QUICK_BUILD)
            tesvik_include_first_headers(${target})
        endif()
    endforeach()
    get_property(folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS folders)
        tesvik_add_source_checks(${subfolder})
    endforeach()
endfunction()

# The sources of a target that the build compiles alone, each with its first header of the project included before
# it; those headers are proven by the build. A target the build leaves out proves nothing.
function(tesvik_include_first_headers target)
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    if(excluded OR NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
        tesvik_first_header(header ${source})
        if(header)
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                         "-include;${header}")
            set_property(GLOBAL APPEND PROPERTY TESVIK_HEADERS_CHECKED_FIRST ${header})
        endif()
    endforeach()
endfunction()

function(tesvik_add_source_check target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(check check_sources_${target})
    set(alone)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
        # A source kept out of the units is compiled alone by its target already.
        get_source_file_property(kept_out ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        if(kept_out)
            continue()
        endif()
        list(APPEND alone ${source})
    endforeach()
    if(NOT alone)
        return()
    endif()
    add_library(${check} OBJECT EXCLUDE_FROM_ALL ${alone})
    foreach(source IN LISTS alone)
        tesvik_first_header(header ${source})
        if(header)
            set_source_files_properties(${source} TARGET_DIRECTORY ${check} PROPERTIES COMPILE_OPTIONS
                                        "-include;${header}")
            set_property(GLOBAL APPEND PROPERTY TESVIK_HEADERS_CHECKED_FIRST ${header})
        endif()
    endforeach()
    # The launcher compiles to the syntax only and leaves the empty object behind, so that only a changed source is
    # checked again.
    set_target_properties(${check} PROPERTIES UNITY_BUILD OFF
        CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/syntax_only.sh)
    foreach(property CXX_STANDARD POSITION_INDEPENDENT_CODE)
        get_target_property(value ${target} ${property})
        if(NOT value STREQUAL "value-NOTFOUND")
            set_target_properties(${check} PROPERTIES ${property} ${value})
        endif()
    endforeach()
    target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -g0 -fno-sanitize=all)
    add_dependencies(${check} generated_headers)
    add_dependencies(check_sources ${check})
endfunction()

# tesvik_add_globals_check(<layer targets>...): the target `check_globals`, which fails on a mutable namespace-scope
# variable or static data member that the layers' sources define and cmake/globals_still_to_go.txt does not list, and
# on a listed one that is gone. It reads the symbol tables of the objects the build made (scripts/check_globals.py),
# in seconds.
function(tesvik_add_globals_check)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(objects)
    foreach(layer IN LISTS ARGN)
        list(APPEND objects $<TARGET_OBJECTS:${layer}>)
    endforeach()
    add_custom_target(check_globals
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check_globals.py
                --source-root ${PROJECT_SOURCE_DIR}/src --list ${PROJECT_SOURCE_DIR}/cmake/globals_still_to_go.txt
                ${objects}
        COMMENT "Checking the layers below the shell for mutable globals"
        COMMAND_EXPAND_LISTS VERBATIM)
    add_dependencies(check_globals ${ARGN})
endfunction()

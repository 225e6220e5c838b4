# Build-time checks that `make test` runs beside the tests.
#
# Every header compiles on its own: a header that leans on what its includer happened to include first breaks the
# next file that includes it first. Each header gets a generated translation unit that includes it twice (the second
# time proves its guard); the target `check_headers` builds them all.
add_custom_target(check_headers)

#   tesvik_check_headers(<folder> <target> [<imported library>...]): the headers of <folder> (under the source root),
#   compiled with the include roots and definitions of <target>, the target that builds that folder's sources, and
#   the usage requirements of the outside libraries (Qt) its headers include.
function(tesvik_check_headers folder target)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    if(NOT headers)
        return()
    endif()
    string(MAKE_C_IDENTIFIER ${folder} name)
    set(units)
    foreach(header IN LISTS headers)
        get_filename_component(stem ${header} NAME_WE)
        set(unit ${PROJECT_BINARY_DIR}/check_headers/${name}/${stem}.cpp)
        file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
        list(APPEND units ${unit})
    endforeach()
    add_library(check_headers_${name} OBJECT EXCLUDE_FROM_ALL ${units})
    # One unit per header, never merged: a merged unit would see the headers included before it. The units only have
    # to compile: no debug information or sanitizer code is made for them.
    set_target_properties(check_headers_${name} PROPERTIES UNITY_BUILD OFF)
    target_compile_options(check_headers_${name} PRIVATE -g0 -fno-sanitize=all)
    target_include_directories(check_headers_${name} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(check_headers_${name} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_link_libraries(check_headers_${name} PRIVATE ${ARGN})
    # Waits for the headers generated at build time, not for the target itself: the check builds no program.
    add_dependencies(check_headers_${name} generated_headers)
    add_dependencies(check_headers check_headers_${name})
endfunction()

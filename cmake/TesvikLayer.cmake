# tesvik_imported_libraries(<result> <libraries>...): the outside libraries among them (imported targets such as
# Qt6::Widgets, named with "::").
function(tesvik_imported_libraries result)
    set(imported)
    foreach(library IN LISTS ARGN)
        if(library MATCHES "::")
            list(APPEND imported ${library})
        endif()
    endforeach()
    set(${result} ${imported} PARENT_SCOPE)
endfunction()

# tesvik_precompile_qt_headers(<target> <sources>...): the Qt headers that the sources include, precompiled once for
# the target, when it has more than two merged units. A merged unit over Qt Widgets spends two thirds of its time
# parsing, much of it Qt's headers again: with them precompiled it compiles in 30% less time, and the precompiled
# header costs about two units' savings, so a smaller target gains nothing. The header holds no more than the
# sources include, and the check that every source compiles on its own never uses it (TesvikChecks.cmake).
function(tesvik_precompile_qt_headers target)
    list(LENGTH ARGN count)
    if(count LESS_EQUAL 16)
        return()
    endif()
    set(headers)
    foreach(source IN LISTS ARGN)
        file(STRINGS ${source} includes REGEX "^#include <Q[A-Za-z]+>")
        foreach(include IN LISTS includes)
            string(REGEX REPLACE "^#include (<Q[A-Za-z]+>).*" "\\1" header "${include}")
            list(APPEND headers ${header})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES headers)
    list(SORT headers)
    if(headers)
        target_precompile_headers(${target} PRIVATE ${headers})
    endif()
endfunction()

# Every folder of src/ is one static library. Its headers are reached as "<folder>/<file>.h" through an include root
# of its own that holds only that folder, and a target sees the roots of the layers it links and nothing else: an
# include that goes the wrong way up the layers fails to build.
#
#   tesvik_add_layer(<target> <folder under src/> [DEPENDS <layer targets>...] [LIBS <other libraries>...])
function(tesvik_add_layer target folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    add_library(${target} STATIC ${sources})
    if(TESVIK_QUICK_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
        if(Qt6::Widgets IN_LIST ARG_DEPENDS OR Qt6::Widgets IN_LIST ARG_LIBS)
            tesvik_precompile_qt_headers(${target} ${sources})
        endif()
    endif()
    target_compile_options(${target} PRIVATE ${TESVIK_ODR_COMPILE_OPTIONS})

    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY TESVIK_LAYERS ${target})
    # The outside libraries (imported targets such as Qt6::Widgets) that the folder's headers may include.
    tesvik_imported_libraries(imported ${ARG_DEPENDS} ${ARG_LIBS})
    tesvik_check_headers(src/${folder} ${target} ${imported})
endfunction()

# tesvik_check_layer_cycles(): fails the configuration when a layer reaches itself through the layers it links, so
# that the layers keep one order of building (CMake itself would link such a cycle by repeating the libraries).
function(tesvik_check_layer_cycles)
    get_property(layers GLOBAL PROPERTY TESVIK_LAYERS)
    foreach(layer IN LISTS layers)
        # A walk over the layers below this one, breadth first; meeting the layer again closes a cycle.
        get_target_property(pending ${layer} LINK_LIBRARIES)
        set(seen)
        while(pending)
            list(POP_FRONT pending next)
            if(next STREQUAL layer)
                message(FATAL_ERROR "The layer ${layer} links itself through the layers it links")
            endif()
            if(next IN_LIST seen OR NOT next IN_LIST layers)
                continue()
            endif()
            list(APPEND seen ${next})
            get_target_property(below ${next} LINK_LIBRARIES)
            if(below)
                list(APPEND pending ${below})
            endif()
        endwhile()
    endforeach()
endfunction()

# tesvik_add_tests(<executable> <folder under tests/> [SUBFOLDERS <folders under it>...] LIBS <libraries>...
# [ENVIRONMENT <name=value>...]): one GoogleTest program per folder, with the tests of the subfolders named (the
# dialogs' folders share one program); ctest runs its tests with the environment given.
function(tesvik_add_tests name folder)
    cmake_parse_arguments(ARG "" "" "SUBFOLDERS;LIBS;ENVIRONMENT" ${ARGN})
    set(folders ${folder})
    foreach(subfolder IN LISTS ARG_SUBFOLDERS)
        list(APPEND folders ${folder}/${subfolder})
    endforeach()
    set(sources)
    foreach(source_folder IN LISTS folders)
        file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${source_folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    add_executable(${name} ${sources})
    # A build from nothing spends most of its time on the test sources: they are merged into units as the libraries
    # are, and compiled unoptimised; the code under test stays optimised. A fixture in an anonymous namespace is
    # ordinary in a test source; merged, the compiler would take it for one declared in a header.
    if(TESVIK_QUICK_BUILD)
        target_compile_options(${name} PRIVATE -O0 $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE TESVIK_RESOURCE_DIR="${TESVIK_RESOURCE_DIR}")
    add_dependencies(${name} resources)
    set(properties)
    if(ARG_ENVIRONMENT)
        set(properties PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_BINARY_DIR} ${properties})
    foreach(source_folder IN LISTS folders)
        tesvik_check_headers(tests/${source_folder} ${name})
    endforeach()
endfunction()

# tesvik_add_bench(<executable> <folder under bench/> [OWN_MAIN] LIBS <libraries>...): one Google Benchmark program
# per folder; with OWN_MAIN a program that measures and reports by itself, without Google Benchmark.
function(tesvik_add_bench name folder)
    cmake_parse_arguments(ARG "OWN_MAIN" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${folder}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
    endif()
    set_property(GLOBAL APPEND PROPERTY TESVIK_BENCHMARKS ${name})
    # The outside libraries (imported targets such as Qt6::Test) that the folder's headers may include.
    tesvik_imported_libraries(imported ${ARG_LIBS})
    tesvik_check_headers(bench/${folder} ${name} ${imported})
endfunction()

# cmake -DSTRINGS=<string table>[,<string table>...] -DSCHEMA=<settings schema> -DMENUS=<menu folder>
#       -DCOMMANDS=<table of the other commands> -DSOURCES=<source folder> -DSTRING_HEADER=<header>
#       -DSETTING_HEADER=<header> -DCOMMAND_HEADER=<header> -P resource_ids.cmake
#
# Writes the headers of the string ids, of the settings' section and key ids and of the command ids, so that code can
# name only what the resource tables hold:
# - string ids: every row of a string table ("id<tab>text") that carries a name between its id and its text
#   ("id<tab>NAME<tab>text") is a constant of that name (the tables are the interface language's and the fallback
#   library's);
# - setting ids: every section of the settings schema is SECTION_ and its name, and every key KEY_, its section's
#   name and its own, where a name is the text of the id in the string table written in capitals with "_" between
#   its words ("MainWindow" is SECTION_MAIN_WINDOW, its key "Zoom" KEY_MAIN_WINDOW_ZOOM, and the key "MathEditing" of
#   the section "Math" KEY_MATH_EDITING);
# - command ids: every command of a menu ("text<tab>id<tab>NAME") and of the table of the commands that no menu holds
#   ("id<tab>NAME") is a constant of its name, and the header lists every command's number with its name; a menu
#   entry without a name is refused, and so are two names for one number, one name for two, and a source of the
#   source folder that defines a command number by hand (a constant named CMD_ or ID_ set to a number).
# A script, not a compiled tool: the compiled tools link the foundation library, which includes these headers. A
# header is replaced only when its text changes, so that editing a text or a comment of a table rebuilds nothing.

cmake_minimum_required(VERSION 3.25)

# The lines of a table as a list; the characters that a list cannot hold (";", "[", "]") are dropped, since no id or
# name contains them.
function(read_lines path out)
    file(READ ${path} content)
    foreach(character ";" "[" "]" "\r")
        string(REPLACE "${character}" "" content "${content}")
    endforeach()
    string(REPLACE "\n" ";" content "${content}")
    set(${out} "${content}" PARENT_SCOPE)
endfunction()

# "MainWindow" as MAIN_WINDOW.
function(constant_words word out)
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" word "${word}")
    string(REGEX REPLACE "([A-Z])([A-Z][a-z])" "\\1_\\2" word "${word}")
    string(TOUPPER "${word}" word)
    set(${out} ${word} PARENT_SCOPE)
endfunction()

set(names "")
# Adds a constant to the body of a header, refusing a name that another constant has.
macro(add_constant body name id where)
    if("${name}" IN_LIST names)
        message(FATAL_ERROR "${where}: ${id} is named ${name} as another id is")
    endif()
    list(APPEND names ${name})
    string(APPEND ${body} "    ${name} = ${id},\n")
endmacro()

string(REPLACE "," ";" tables "${STRINGS}")
set(string_body "")
foreach(table IN LISTS tables)
    read_lines(${table} lines)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([0-9]+)\t(.*)$")
            continue()
        endif()
        set(id ${CMAKE_MATCH_1})
        set(text "${CMAKE_MATCH_2}")
        if(text MATCHES "^([^\t]*)\t(.*)$")
            set(name "${CMAKE_MATCH_1}")
            set(text "${CMAKE_MATCH_2}")
            if(NOT name MATCHES "^[A-Z][A-Z0-9_]*$")
                message(FATAL_ERROR "${table}: string ${id} is named \"${name}\", not a constant's name (A-Z, 0-9, _)")
            endif()
            add_constant(string_body ${name} ${id} ${table})
        endif()
        set(text_${id} "${text}")
    endforeach()
endforeach()

# The constant words of a name in the string table.
function(setting_name id kind out)
    if(NOT DEFINED text_${id})
        message(FATAL_ERROR "${SCHEMA}: ${kind} ${id} has no name in the string tables")
    endif()
    if(NOT "${text_${id}}" MATCHES "^[A-Za-z][A-Za-z0-9]*$")
        message(FATAL_ERROR "${SCHEMA}: ${kind} ${id} is named \"${text_${id}}\", not a word of letters and digits")
    endif()
    constant_words(${text_${id}} words)
    set(${out} ${words} PARENT_SCOPE)
endfunction()

read_lines(${SCHEMA} lines)
set(setting_body "")
set(section "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*(section|list-section|key|int|string)[ \t]+([0-9]+)")
        continue()
    endif()
    set(id ${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 MATCHES "section$")
        setting_name(${id} section section)
        add_constant(setting_body SECTION_${section} ${id} ${SCHEMA})
    elseif(section STREQUAL "")
        message(FATAL_ERROR "${SCHEMA}: key ${id} stands before every section")
    else()
        setting_name(${id} key key)
        # A key whose name begins with its section's is not named for the section twice.
        string(REGEX REPLACE "^${section}_" "" key ${key})
        add_constant(setting_body KEY_${section}_${key} ${id} ${SCHEMA})
    endif()
endforeach()
if(setting_body STREQUAL "")
    message(FATAL_ERROR "${SCHEMA}: no sections")
endif()

# Names a command, refusing a second name for its number and a name that another number has.
macro(name_command id name where)
    if(NOT "${name}" MATCHES "^[A-Z][A-Z0-9_]*$")
        message(FATAL_ERROR "${where}: command ${id} is named \"${name}\", not a constant's name (A-Z, 0-9, _)")
    endif()
    if(DEFINED command_id_${id} AND NOT command_id_${id} STREQUAL "${name}")
        message(FATAL_ERROR "${where}: command ${id} is named ${name} and ${command_id_${id}}")
    endif()
    if(DEFINED command_${name} AND NOT command_${name} EQUAL ${id})
        message(FATAL_ERROR "${where}: command ${id} is named ${name} as command ${command_${name}} is")
    endif()
    if(NOT DEFINED command_${name})
        set(command_id_${id} ${name})
        set(command_${name} ${id})
        list(APPEND command_ids ${id})
        add_constant(command_body "${name}" ${id} "${where}")
    endif()
endmacro()

file(GLOB menus ${MENUS}/*.txt)
list(SORT menus)
set(command_body "")
set(command_ids "")
foreach(menu IN LISTS menus)
    read_lines(${menu} lines)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*#" OR NOT line MATCHES "\t([0-9]+)(\t[^\t]*)?$")
            continue()
        endif()
        set(id ${CMAKE_MATCH_1})
        if(NOT CMAKE_MATCH_2 MATCHES "^\t(.+)$")
            message(FATAL_ERROR "${menu}: command ${id} has no name (\"text<tab>id<tab>NAME\")")
        endif()
        name_command(${id} "${CMAKE_MATCH_1}" ${menu})
    endforeach()
endforeach()
read_lines(${COMMANDS} lines)
foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
        continue()
    endif()
    if(NOT line MATCHES "^([0-9]+)\t([^\t]*)$")
        message(FATAL_ERROR "${COMMANDS}: \"${line}\" is not a command's row (\"id<tab>NAME\")")
    endif()
    name_command(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" ${COMMANDS})
endforeach()
# No source names a command or message code by hand: a constant named CMD_ or ID_ set to a number stands only in the
# generated headers, so that a number has one name, the tables'.
if(NOT IS_DIRECTORY "${SOURCES}")
    message(FATAL_ERROR "the source folder \"${SOURCES}\" is not a folder")
endif()
file(GLOB_RECURSE sources ${SOURCES}/*.h ${SOURCES}/*.cpp)
set(by_hand "")
foreach(source IN LISTS sources)
    file(STRINGS ${source} hits REGEX "(^|[^A-Za-z0-9_])(CMD|ID)_[A-Z0-9_]+ *= *[0-9]")
    foreach(hit IN LISTS hits)
        string(STRIP "${hit}" hit)
        string(APPEND by_hand "\n  ${source}: ${hit}")
    endforeach()
endforeach()
if(NOT by_hand STREQUAL "")
    message(FATAL_ERROR "a command number is defined by hand; name it in the menus, in ${COMMANDS} or in the table "
                        "of the message codes:${by_hand}")
endif()
# Every command with its name, by number.
list(SORT command_ids COMPARE NATURAL)
set(command_names "")
foreach(id IN LISTS command_ids)
    string(APPEND command_names "    {${id}, \"${command_id_${id}}\"},\n")
endforeach()

# Writes a header whose enumeration has the body, followed by the text of more; the text says what it is generated
# from.
function(write_header path type source what body more)
    set(text "#pragma once\n\n")
    string(APPEND text "// Generated by tools/resource_ids.cmake from ${source}: edit the tables, not this file.\n")
    string(APPEND text "// ${what}\n")
    string(APPEND text "enum : ${type} {\n${body}};\n${more}")
    file(WRITE ${path}.new "${text}")
    file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
    file(REMOVE ${path}.new)
endfunction()

write_header(${STRING_HEADER} unsigned "the string tables" "The ids of the string resources that the code names."
             "${string_body}" "")
write_header(${SETTING_HEADER} int "the settings schema"
             "The ids of the settings' sections and keys, named for their names in the string table." "${setting_body}"
             "")
write_header(${COMMAND_HEADER} unsigned "the menus and the table of the other commands"
             "The ids of the commands, each named for its name in the menus or the table." "${command_body}" "
// Every command's number with its name, by number: the name the program shows a command by and that automation
// calls it by.
struct CCommandName {
    unsigned id;
    const char* name;
};
inline constexpr CCommandName kCommandNames[] = {
${command_names}};
")

# Writes the filter's data file: the names of the keyword catalogue's character words (characters from U+0080 on,
# of the letter, operator and symbol classes), one a line. The filter writes only these into math as the objects
# hold them. The characters that math shows in place of an ASCII one (the asterisk operator, the minus sign, the
# prime and the private bracket forms) are left out: the objects would write them back as the ASCII character.
#   cmake -DTABLE=<catalogue table> -DOUTPUT=<data file> -P math_names.cmake
file(STRINGS ${TABLE} rows)
set(names "")
foreach(row IN LISTS rows)
    if(row MATCHES "^([0-9]+)[ \t]+([A-Za-z][A-Za-z]+)[ \t]+([0-9]+)")
        set(id ${CMAKE_MATCH_1})
        set(name ${CMAKE_MATCH_2})
        set(class ${CMAKE_MATCH_3})
        if(id GREATER_EQUAL 128 AND id LESS 63000 AND (class LESS_EQUAL 6 OR class EQUAL 13)
           AND NOT id MATCHES "^(8242|8722|8727|5750[6-9]|5751[01])$")
            string(APPEND names "${name}\n")
        endif()
    endif()
endforeach()
file(WRITE ${OUTPUT}.new "${names}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

# Writes the filter's data file: the words of the keyword catalogue that the filter writes into math as the objects
# hold them, one a line as "<kind> <name>": "c" the character words (characters from U+0080 on, of the letter,
# operator and symbol classes, with the character's code), "a" the math accents (the combining marks that math writes with a command, with the mark's code), "o" the
# big operators and function names, "2" the words with two braced arguments (the fractions and binomials of every
# style, overset and underset), "1" those with one (the square root and the decorations above and below: lines,
# arrows, braces, wide accents). The characters that math shows in place of an ASCII one (the asterisk operator, the minus sign, the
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
            string(APPEND names "c ${name} ${id}\n")
        elseif(id MATCHES "^(76[89]|77[0-2]|77[4-6]|778|780|8407|8411|8412)$")
            string(APPEND names "a ${name} ${id}\n")
        elseif((id GREATER_EQUAL 63021 AND id LESS_EQUAL 63077) OR (id GREATER_EQUAL 63192 AND id LESS_EQUAL 63232))
            string(APPEND names "o ${name}\n")
        elseif(id MATCHES "^(6300[01]|6300[78]|6301[45]|6318[23])$")
            string(APPEND names "2 ${name}\n")
        elseif(id EQUAL 63121 OR (id GREATER_EQUAL 63078 AND id LESS_EQUAL 63089))
            string(APPEND names "1 ${name}\n")
        endif()
    endif()
endforeach()
file(WRITE ${OUTPUT}.new "${names}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

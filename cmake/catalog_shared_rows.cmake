# Writes a catalogue table made of TABLE followed by the rows of SOURCE whose ids lie from FIRST to LAST, so that rows
# two catalogues share have one source.
#   cmake -DTABLE=<table> -DSOURCE=<table> -DFIRST=<id> -DLAST=<id> -DOUTPUT=<file> -P <this>
file(READ ${TABLE} text)
file(STRINGS ${SOURCE} rows REGEX "^[0-9]+[ \t]")
foreach(row IN LISTS rows)
    string(REGEX MATCH "^[0-9]+" id "${row}")
    if(id GREATER_EQUAL FIRST AND id LESS_EQUAL LAST)
        string(APPEND text "${row}\n")
    endif()
endforeach()
file(WRITE ${OUTPUT} "${text}")

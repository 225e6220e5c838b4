#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"

#include <map>
#include <utility>

// The resource library of one interface language: string resources by id, and data resources (id/name tables,
// catalogue images, schema tables, ...) by type and id. Start-up chooses one module for the whole program and hands
// it to what reads it.
class CResourceModule {
public:
    // Data resource types.
    enum : unsigned {
        TYPE_CURSOR = 1,
        TYPE_BITMAP = 2,
        TYPE_MENU = 4,
        TYPE_RCDATA = 10,
        TYPE_CURSOR_HOT_SPOT = 12,
        TYPE_CATALOG = 256,
        TYPE_LEXER_TABLE = 257,
        TYPE_PARSER_TABLE = 258,
    };

    CResourceModule() = default;
    CResourceModule(const CResourceModule&) = delete;
    CResourceModule& operator=(const CResourceModule&) = delete;

    // The text of string resource id, or null. The pointer lives as long as the module.
    const CCharString* FindString(unsigned id) const;
    // The bytes of a data resource, or null. The pointer lives as long as the module.
    const CByteBuffer* FindData(unsigned type, unsigned id) const;

    void SetString(unsigned id, const CCharString& text) { m_strings[id] = text; }
    void SetData(unsigned type, unsigned id, const CByteBuffer& bytes) { m_data[{type, id}] = bytes; }

    // Loads a language folder: "strings.txt" (lines of a decimal id, a tab and the text, with the escapes \n, \t
    // and \\, or of the id, a tab, the string's name in the code, a tab and the text; blank lines and lines starting
    // with # are skipped), every file "data/<type>_<id>.bin", and the readable
    // resources named by their id: "images/<id>.<extension>" (a picture file, TYPE_BITMAP), "menus/<id>.txt" (a menu,
    // TYPE_MENU, read by ParseResourceMenu), "cursors/<id>.<extension>" (the cursor's picture, TYPE_CURSOR) with
    // "cursors/<id>.txt" (its hot spot: "x y" in pixels from the top left, TYPE_CURSOR_HOT_SPOT). On failure the error
    // names the file and line, and the module keeps what it had.
    bool LoadFolder(const char* folder, CCharString& error);

private:
    std::map<unsigned, CCharString> m_strings;
    std::map<std::pair<unsigned, unsigned>, CByteBuffer> m_data;
};

#pragma once

#include "foundation/char_string.h"
#include "storage/style_filter_api.h"

class CAppServices;

// The filter library of a document style, loaded from the program's folder under the style's name: it converts
// between the style's LaTeX files and paragraph records through the entries of style_filter_api.h. A library that
// does not load, or lacks an entry, leaves the binding empty; every entry of an empty binding answers 0, null or
// false.
class CStyleFilterDll {
public:
    // The library of the style: the application's program folder joined with the name (".so" added when it has no
    // extension); none without an application.
    // A name that is not a bare file name loads nothing: libraries come from the program's folder only.
    CStyleFilterDll(CAppServices* app, const CCharString& styleName);
    ~CStyleFilterDll();
    CStyleFilterDll(const CStyleFilterDll&) = delete;
    CStyleFilterDll& operator=(const CStyleFilterDll&) = delete;

    bool IsLoaded() const { return m_library != nullptr; }
    // The library's path; its data file is the same path with ".dat".
    const CCharString& GetPath() const { return m_path; }
    CCharString GetDataPath() const;

    int Open(const char* path, const char* dataPath, int mode, const char* styleFolder);
    const StyleFilterRecord* NextRecord();
    int WriteRecord(const char* record, uint32_t length, int part, int pass);
    int Close(bool reading, int& status);
    int Flags();
    intptr_t NextDefinition(intptr_t cursor, char* name, char* text, int capacity, int& number);
    const StyleFilterPreamble* GetPreamble();
    const StyleFilterFrontItem* FrontMatter();
    bool PutPreamble(const StyleFilterPreamble& preamble);
    void Part(int begin, int end);
    // The block the graphics store fills with its picture callback before each open.
    StyleFilterState& GetState() { return m_state; }

private:
    CCharString m_path;
    void* m_library = nullptr;
    void* m_entries[STYLE_FILTER_ENTRY_COUNT] = {};
    StyleFilterState m_state = {};
};

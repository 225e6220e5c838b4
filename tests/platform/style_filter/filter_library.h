/*
 * Loads a filter as a shared library, resolves its entries by name into a table, and drives one
 * whole read of a file through them. ReadThroughFilter fetches each entry by ordinal and calls
 * them in a fixed order: open, records until the end, flags, definitions, preamble, front matter,
 * close. What it returns holds its own strings and numbers, so it stays usable after the close
 * entry has run and after the library is unloaded. The CFilterLibrary must stay alive during the
 * read, since its destructor unloads the code being called.
 */
#pragma once

#include "storage/style_filter_api.h"

#include <dlfcn.h>
#include <optional>
#include <string>
#include <vector>

// A style filter library loaded as the program loads one: dlopen by path, every entry looked up by its name.
class CFilterLibrary {
public:
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a read; RTLD_LOCAL
    // keeps the filter's symbols from resolving those of libraries loaded later.
    explicit CFilterLibrary(const char* path) : m_handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!m_handle)
            return;
        const char* names[] = STYLE_FILTER_ENTRY_NAMES;
        // A name that is not found leaves null in its slot and the loop goes on, so HasEveryEntry
        // has to be asked before an entry is called.
        for (int i = 0; i < STYLE_FILTER_ENTRY_COUNT; ++i)
            m_entries[i] = dlsym(m_handle, names[i]);
    }
    ~CFilterLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    // A copy would hold the same handle, and both destructors would close it.
    CFilterLibrary(const CFilterLibrary&) = delete;
    CFilterLibrary& operator=(const CFilterLibrary&) = delete;

    bool HasEveryEntry() const {
        for (void* entry : m_entries) {
            if (!entry)
                return false;
        }
        return m_handle != nullptr;
    }
    // Ordinals count from 1: Get(8) reads m_entries[7]. The caller names the function type, which
    // must match the entry's real signature because the cast checks nothing.
    template <typename Entry>
    Entry Get(int ordinal) const {
        return reinterpret_cast<Entry>(m_entries[ordinal - 1]);
    }

private:
    void* m_handle;
    void* m_entries[STYLE_FILTER_ENTRY_COUNT] = {};
};

// Everything one read of a file hands out, copied out of the filter's memory.
struct CFilterOutput {
    int open = 0;
    int close = 0;
    int flags = 0;
    struct Definition {
        std::string name;
        std::string text;
        int number;
        bool operator==(const Definition&) const = default;
    };
    std::vector<Definition> definitions;
    std::vector<std::string> records;
    // Of each record: its key entries as "kind key", and its input-field texts.
    std::vector<std::vector<std::string>> keys;
    std::vector<std::vector<std::string>> fields;
    // An empty optional is a slot whose text pointer was null, distinct from a slot with empty
    // text; lengths has an element for both, so the indexes agree.
    std::vector<std::optional<std::string>> slots;
    std::vector<int32_t> lengths;
    struct Item {
        int kind;
        std::string caption;
        std::string text;
    };
    std::vector<Item> front;
};

// Reads the file through the filter's entries in the order the program calls them.
inline CFilterOutput ReadThroughFilter(const CFilterLibrary& library, const std::string& path,
                                       const std::string& styleFolder) {
    CFilterOutput output;
    StyleFilterState state{};
    output.open = library.Get<StyleFilterOpenEntry>(1)(path.c_str(), TESVIK_STYLE_FILTER_DATA, STYLE_FILTER_READ,
                                                       styleFolder.c_str(), "", &state);
    // When the open result is zero or negative everything but the close is skipped, and the lists
    // stay empty.
    if (output.open > 0) {
        while (const StyleFilterRecord* record = library.Get<StyleFilterNextRecordEntry>(2)()) {
            if (record->code == STYLE_FILTER_CODE_END)
                break;
            output.records.emplace_back(record->record.text, record->record.length);
            // Added even when the record has no keys, so keys[i] belongs to records[i]; fields
            // works the same way.
            std::vector<std::string>& keys = output.keys.emplace_back();
            // The walk ends at keys_end or at a null entry, whichever comes first. A key of kind 7
            // with text k becomes "7 k".
            for (auto entry = record->keys; record->keys && entry != record->keys_end && *entry; ++entry)
                keys.push_back(std::to_string((*entry)->kind) + " " +
                               std::string((*entry)->text.text, (*entry)->text.length));
            std::vector<std::string>& fields = output.fields.emplace_back();
            for (auto field = record->fields; record->fields && field != record->fields_end && *field; ++field)
                fields.emplace_back((*field)->text, (*field)->length);
        }
        output.flags = library.Get<StyleFilterFlagsEntry>(5)();
        if (output.flags & STYLE_FILTER_HAS_DEFINITIONS) {
            char name[STYLE_FILTER_DEFINITION_BUFFER];
            char text[STYLE_FILTER_DEFINITION_BUFFER];
            int32_t number = 0;
            // Each call gets the cursor the previous one returned, starting from 0, and a returned
            // 0 ends the list. The buffers are reused, so each definition is copied before the
            // next call.
            for (intptr_t cursor = 0;;) {
                cursor = library.Get<StyleFilterNextDefinitionEntry>(6)(cursor, name, text,
                                                                        STYLE_FILTER_DEFINITION_BUFFER, &number);
                if (!cursor)
                    break;
                output.definitions.push_back({name, text, number});
            }
        }
        const StyleFilterPreamble* preamble = nullptr;
        if (library.Get<StyleFilterGetPreambleEntry>(7)(&preamble) && preamble) {
            for (const StyleFilterSlot& slot : preamble->slots) {
                output.lengths.push_back(slot.length);
                output.slots.push_back(slot.text ? std::optional<std::string>(std::string(slot.text, slot.length))
                                                 : std::nullopt);
            }
        }
        for (const StyleFilterFrontItem* item = library.Get<StyleFilterFrontMatterEntry>(8)(); item; item = item->next)
            output.front.push_back({item->kind, item->caption, std::string(item->text.text, item->text.length)});
    }
    int32_t status = -1;
    output.close = library.Get<StyleFilterCloseEntry>(4)(1, &status);
    return output;
}

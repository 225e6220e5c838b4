#pragma once

#include "compute/engines/doc_def_counters.h"
#include "compute/engines/named_record_table.h"
#include "foundation/byte_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A function name of the document bound to a function of the engine, with a file the engine reads and packages it
// loads before the function can be used.
struct CFunctionNameEntry {
    // KIND_WITH_ARGUMENTS when the TeX side was written with an argument list.
    int kind = 0;
    uint16_t docId = 0;
    // Comma-separated package ids, decimal; may be empty.
    std::string packages;
    std::string file;
    // The engine function name without its argument list.
    std::string engineName;
    // Both sides as the user wrote them.
    std::string texText;
    std::string engineText;
};

// The function-name definitions of every document for one engine, owned by the engine's connection so that they
// survive the engine's stops. Keys are "q" + the document id in decimal + a TeX name key (\func{f}, \limfunc{f} or
// the bare name) or an engine function name.
class CFunctionNameTable {
public:
    enum : int { KIND_PLAIN = 6, KIND_WITH_ARGUMENTS = 7 };
    // TeX keys and engine names of this length or more are neither defined nor looked up; qualified keys likewise
    // from QUALIFIED_LIMIT.
    enum : int { NAME_LIMIT = 120, QUALIFIED_LIMIT = 128 };

    static std::string Qualified(uint16_t docId, std::string_view name);
    // The stored form of an entry: TeX side, "\leftrightarrow", engine side, then " ... " file and "##" packages
    // when they are not empty.
    static std::string StoredForm(const CFunctionNameEntry& entry);
    // What every form begins with: the TeX side, "\leftrightarrow", and "$ " when the TeX side ended in '$' (which
    // is then left out there).
    static std::string ArrowHead(std::string_view texText);
    // Reads a stored form back into texText, engineText, file and packages (the rest is left alone); false for a
    // text without "\leftrightarrow".
    static bool ParseStoredForm(std::string_view text, CFunctionNameEntry& entry);

    // Replaces what the document had under the TeX key and under the engine name. False for an over-long name.
    bool Define(const CFunctionNameEntry& entry, std::string_view texKey, bool fromDocument);
    // Removes by qualified key (also q<doc><name>QVF / QLF for the \func and \limfunc keys of the name), else by
    // bare TeX key; either may be null. False when nothing was removed.
    bool Remove(const char* qualifiedKey, const char* bareTexKey, uint16_t docId);
    // KIND_PLAIN or KIND_WITH_ARGUMENTS for a TeX key or engine name of the document (a name already qualified for
    // the document is taken as it stands); 0 when there is none.
    int FindKind(std::string_view name, uint16_t docId) const;
    // The TeX key of an engine function name, appended to `out` ("func{f" / "limfunc{f" for those keys).
    bool LookUpTexName(std::string_view engineName, CByteBuffer& out, uint16_t docId) const;
    // The engine name under a qualified TeX key, appended to `out`.
    bool LookUpEngineName(std::string_view qualifiedTexKey, CByteBuffer& out) const;
    // The stored form of every entry of the document, in order, each followed by a NUL; the number of entries.
    int ListForSave(CByteBuffer& out, uint16_t docId) const;
    // The entries of the document in order.
    std::vector<const CFunctionNameEntry*> EntriesOf(uint16_t docId) const;

    void RegisterDocument(uint16_t docId) { m_counters.Add(docId); }
    bool HasDocument(uint16_t docId) const { return m_counters.Contains(docId); }
    bool IsDocumentChanged(uint16_t docId) const { return m_counters.IsChanged(docId); }
    void MarkDocumentSaved(uint16_t docId) { m_counters.MarkSaved(docId); }
    // Every entry of the document goes and its count starts again at 0; the counter stays.
    void RemoveDocumentNames(uint16_t docId);
    // The same, and the counter goes too: the document closed.
    void DropDocument(uint16_t docId);

private:
    struct CEngineNameEntry {
        int kind = 0;
        uint16_t docId = 0;
        std::string texKey;
    };
    // Removes the entry under the qualified TeX key with its engine-name entry; false when absent.
    bool RemoveEntry(const std::string& qualifiedKey);

    CNamedRecordTable<CFunctionNameEntry> m_byTexName;
    CNamedRecordTable<CEngineNameEntry> m_byEngineName;
    CDocDefCounters m_counters;
};

/*
 * Keeps function-name definitions in two tables that must stay in step: one holds the full entry
 * under its qualified TeX key, the other leads from a qualified engine name back to the bare TeX
 * key. Define clears what either side held before it stores the new pair. The public removals all
 * go through RemoveEntry, which takes out the entry, its engine-name record and its count
 * together. StoredForm and ParseStoredForm are the two directions of the saved text and must agree
 * on its separators.
 */
#include "compute/engines/function_name_table.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::string_view kArrow = "\\leftrightarrow";
constexpr std::string_view kFuncOpen = "\\func{";
constexpr std::string_view kLimfuncOpen = "\\limfunc{";

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr cuts at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

// Document 12 and name "f" give "q12f".
std::string CFunctionNameTable::Qualified(uint16_t docId, std::string_view name) {
    std::string key = "q" + std::to_string(docId);
    key += name;
    return key;
}

std::string CFunctionNameTable::ArrowHead(std::string_view texText) {
    const bool dollar = EndsWith(texText, "$");
    std::string head(texText.substr(0, texText.size() - (dollar ? 1 : 0)));
    head += kArrow;
    if (dollar)
        head += "$ ";
    return head;
}

// TeX side "$f$", engine side "g(x)", file "a.txt" and packages "3,5" give "$f\leftrightarrow$
// g(x) ... a.txt##3,5".
std::string CFunctionNameTable::StoredForm(const CFunctionNameEntry& entry) {
    std::string form = ArrowHead(entry.texText);
    form += entry.engineText;
    if (!entry.file.empty())
        form += " ... " + entry.file;
    if (!entry.packages.empty())
        form += "##" + entry.packages;
    return form;
}

bool CFunctionNameTable::ParseStoredForm(std::string_view text, CFunctionNameEntry& entry) {
    // Nothing in the entry is touched before the arrow is found, so a failed parse leaves it as it
    // was.
    const size_t arrow = text.find(kArrow);
    if (arrow == std::string_view::npos)
        return false;
    // The tail: " ... " file, then "##" packages.
    size_t tail = text.size();
    // The text is taken apart from its end: packages first, then the file, and what remains before
    // the tail is the engine side. Both searches start behind the arrow, so the same marks in the
    // TeX side do not count.
    const size_t hashes = text.find("##", arrow + kArrow.size());
    if (hashes != std::string_view::npos) {
        entry.packages = std::string(text.substr(hashes + 2));
        tail = hashes;
    } else {
        entry.packages.clear();
    }
    const size_t dots = text.substr(0, tail).find(" ... ", arrow + kArrow.size());
    if (dots != std::string_view::npos) {
        entry.file = std::string(text.substr(dots + 5, tail - dots - 5));
        tail = dots;
    } else {
        entry.file.clear();
    }
    entry.texText = std::string(text.substr(0, arrow));
    size_t engineStart = arrow + kArrow.size();
    // A TeX side that ended in '$' was written with the separator "$ ".
    if (StartsWith(text, "$")) {
        entry.texText += '$';
        if (StartsWith(text.substr(engineStart), "$ "))
            engineStart += 2;
        else if (StartsWith(text.substr(engineStart), "$"))
            engineStart += 1;
    }
    // The start is held to the tail because skipping "$ " can step past it: in "$f\leftrightarrow$
    // ... a" the space belongs to both separators. The engine side is then empty instead of having
    // a wrapped length.
    entry.engineText = std::string(text.substr(std::min(engineStart, tail), tail - std::min(engineStart, tail)));
    return true;
}

bool CFunctionNameTable::Define(const CFunctionNameEntry& entry, std::string_view texKey, bool fromDocument) {
    // Tested before anything is removed, so a refused definition leaves the old ones in place. An
    // accepted key has at most 119 characters, and with "q65535" in front 125, which stays below
    // QUALIFIED_LIMIT.
    if (texKey.size() >= NAME_LIMIT || entry.engineName.size() >= NAME_LIMIT)
        return false;
    const std::string texName = Qualified(entry.docId, texKey);
    // Put alone would leave the old engine name behind: with f moved from g to h, g would still
    // lead to f.
    Remove(texName.c_str(), nullptr, entry.docId);
    m_byTexName.Put(texName, std::make_unique<CFunctionNameEntry>(entry));
    const std::string engineName = Qualified(entry.docId, entry.engineName);
    // One engine function has one TeX name in a document: the one it had goes.
    if (const CEngineNameEntry* previous = m_byEngineName.Find(engineName)) {
        // Copied because the removal deletes the record that holds this text.
        const std::string previousKey = previous->texKey;
        Remove(nullptr, previousKey.c_str(), entry.docId);
    }
    m_byEngineName.Put(
        engineName, std::make_unique<CEngineNameEntry>(CEngineNameEntry{entry.kind, entry.docId, std::string(texKey)}));
    m_counters.Increment(entry.docId, fromDocument);
    return true;
}

bool CFunctionNameTable::RemoveEntry(const std::string& qualifiedKey) {
    const CFunctionNameEntry* entry = m_byTexName.Find(qualifiedKey);
    if (!entry)
        return false;
    // Taken before the removals, which end the life of the entry they are read from.
    const uint16_t docId = entry->docId;
    const std::string engineName = Qualified(docId, entry->engineName);
    // The engine name may meanwhile belong to another TeX name of the document; then it stays.
    if (const CEngineNameEntry* byEngine = m_byEngineName.Find(engineName);
        byEngine && Qualified(docId, byEngine->texKey) == qualifiedKey)
        m_byEngineName.Remove(engineName);
    m_byTexName.Remove(qualifiedKey);
    m_counters.Decrement(docId);
    return true;
}

// When a qualified key is given, the bare key is not tried, even if nothing is found.
bool CFunctionNameTable::Remove(const char* qualifiedKey, const char* bareTexKey, uint16_t docId) {
    if (qualifiedKey) {
        const std::string_view key = qualifiedKey;
        if (key.size() >= QUALIFIED_LIMIT)
            return false;
        if (RemoveEntry(std::string(key)))
            return true;
        // No entry has the key as spelled, so its last three characters may stand for a control
        // word: for document 12, "q12fQVF" becomes "q12\func{f}" and "q12fQLF" becomes
        // "q12\limfunc{f}". The name between prefix and suffix must have at least one character.
        const std::string prefix = Qualified(docId, "");
        if (key.size() > prefix.size() + 3 && StartsWith(key, prefix)) {
            const std::string_view name = key.substr(prefix.size(), key.size() - prefix.size() - 3);
            const std::string_view suffix = key.substr(key.size() - 3);
            if (suffix == "QVF" || suffix == "QLF") {
                std::string texKey(suffix == "QVF" ? kFuncOpen : kLimfuncOpen);
                texKey += name;
                texKey += '}';
                return RemoveEntry(Qualified(docId, texKey));
            }
        }
        return false;
    }
    if (bareTexKey && std::string_view(bareTexKey).size() < NAME_LIMIT)
        return RemoveEntry(Qualified(docId, bareTexKey));
    return false;
}

int CFunctionNameTable::FindKind(std::string_view name, uint16_t docId) const {
    const std::string prefix = Qualified(docId, "");
    // The character after the prefix decides whether the name is already qualified. For document 1
    // the prefix "q1" also begins "q12f", but the digit that follows keeps that from being taken
    // as a key of document 1. A name taken as qualified is looked up among the TeX keys only.
    if (name.size() > prefix.size() && StartsWith(name, prefix) &&
        (IsLetter(name[prefix.size()]) || name[prefix.size()] == '\\')) {
        if (name.size() >= QUALIFIED_LIMIT)
            return 0;
        const CFunctionNameEntry* entry = m_byTexName.Find(name);
        return entry ? entry->kind : 0;
    }
    if (name.size() >= NAME_LIMIT)
        return 0;
    const std::string key = Qualified(docId, name);
    // The TeX keys come first, so a name that is both a TeX key and an engine name gets the kind
    // of its TeX definition.
    if (const CFunctionNameEntry* entry = m_byTexName.Find(key))
        return entry->kind;
    const CEngineNameEntry* byEngine = m_byEngineName.Find(key);
    return byEngine ? byEngine->kind : 0;
}

bool CFunctionNameTable::LookUpTexName(std::string_view engineName, CByteBuffer& out, uint16_t docId) const {
    if (engineName.size() >= NAME_LIMIT)
        return false;
    const CEngineNameEntry* entry = m_byEngineName.Find(Qualified(docId, engineName));
    if (!entry)
        return false;
    std::string_view key = entry->texKey;
    // The parsers want the control word's name and argument without its backslash and closing brace.
    if ((StartsWith(key, kFuncOpen) || StartsWith(key, kLimfuncOpen)) && EndsWith(key, "}"))
        key = key.substr(1, key.size() - 2);
    // "\func{f}" has 8 characters, and the 6 from index 1 are "func{f"; a bare key is appended
    // whole.
    out.Append(key.data(), static_cast<int>(key.size()));
    return true;
}

bool CFunctionNameTable::LookUpEngineName(std::string_view qualifiedTexKey, CByteBuffer& out) const {
    if (qualifiedTexKey.size() >= QUALIFIED_LIMIT)
        return false;
    const CFunctionNameEntry* entry = m_byTexName.Find(qualifiedTexKey);
    if (!entry)
        return false;
    out.Append(entry->engineName.data(), static_cast<int>(entry->engineName.size()));
    return true;
}

// The pointers lead into the table, so they must not be kept across a Define or a removal.
std::vector<const CFunctionNameEntry*> CFunctionNameTable::EntriesOf(uint16_t docId) const {
    std::vector<const CFunctionNameEntry*> entries;
    for (const std::string& name : m_byTexName.Names())
        if (const CFunctionNameEntry* entry = m_byTexName.Find(name); entry && entry->docId == docId)
            entries.push_back(entry);
    return entries;
}

int CFunctionNameTable::ListForSave(CByteBuffer& out, uint16_t docId) const {
    const std::vector<const CFunctionNameEntry*> entries = EntriesOf(docId);
    for (const CFunctionNameEntry* entry : entries) {
        // Built anew from the entry's fields, so a definition read from a stored text is written
        // back with the separators of StoredForm.
        const std::string form = StoredForm(*entry);
        out.Append(form.data(), static_cast<int>(form.size()));
        out.AppendByte(0);
    }
    return static_cast<int>(entries.size());
}

void CFunctionNameTable::RemoveDocumentNames(uint16_t docId) {
    // Entries are chosen by their own document id, not by key prefix, since "q1" also begins the
    // keys of document 12.
    for (const std::string& name : m_byTexName.Names())
        if (const CFunctionNameEntry* entry = m_byTexName.Find(name); entry && entry->docId == docId)
            RemoveEntry(name);
    m_counters.ResetCount(docId);
}

void CFunctionNameTable::DropDocument(uint16_t docId) {
    // The names go first because each removal counts down the document's counter, which the next
    // line drops.
    RemoveDocumentNames(docId);
    m_counters.Remove(docId);
}

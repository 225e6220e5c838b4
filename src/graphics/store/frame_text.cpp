// The frame-text pass: inside the records frames name their files by alias, in LaTeX, on the clipboard and for
// typesetting by path. The hooks rewrite only the file entries of a frame's property block; every other byte of
// the paragraph stays as it was.
#include "foundation/byte_buffer.h"
#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_keys.h"
#include "graphics/frames/property_value.h"
#include "graphics/pictures/file_state_letters.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "graphics/store/special_scanner.h"

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Kept entries of one block.
constexpr size_t kMaxKept = 8;

// Has the same signature as IsAlias, so that Find can take either one as its filter.
bool IsFileName(int32_t id, bool temp) {
    return id == (temp ? PROPERTY_TEMP_FILE_NAME : PROPERTY_FILE_NAME);
}

// Old and current ids count alike, so blocks written with either are resolved.
bool IsAlias(int32_t id, bool temp) {
    return temp ? id == PROPERTY_TEMP_ALIAS || id == PROPERTY_TEMP_ALIAS_OLD
                : id == PROPERTY_FILE_ALIAS || id == PROPERTY_FILE_ALIAS_OLD;
}

// Where the entry that starts at the offset ends: just after its semicolon, or at the block's closing brace.
size_t EntryEnd(const std::string& block, size_t start) {
    // Semicolons and braces inside quotes do not end an entry, so quoted text is skipped as a
    // whole: for 'a;b'; starting at 0 the quotes span 0 to 4 and the result is 6.
    for (size_t at = start; at < block.size(); ++at) {
        const char c = block[at];
        if (c == '"' || c == '\'') {
            for (++at; at < block.size() && block[at] != c; ++at) {
                // In double quotes a backslash hides whatever character follows it; in single
                // quotes it hides just a single quote, and elsewhere is an ordinary character of a
                // path.
                if (block[at] == '\\' && at + 1 < block.size() && (c == '"' || block[at + 1] == c))
                    ++at;
            }
        } else if (c == ';') {
            return at + 1;
        } else if (c == '}') {
            // The brace is not part of the entry, so replacing or dropping the last entry leaves
            // the block closed.
            return at;
        }
    }
    return block.size();
}

} // namespace

// The result of one pass over a block. The offsets of an entry refer to the scanned text and stay
// as they are when its value is replaced or dropped; WriteBlock needs them to cut out the old
// text, and so must be given the same block.
struct CFrameBlockScan {
    struct Entry {
        size_t start;
        size_t end;
        CPropertyValue value;
        bool dropped = false;
    };

    const std::string* text = nullptr;
    // Set only while ScanBlock parses; the callback asks it where the current entry starts.
    CPropertyBlockReader* reader = nullptr;
    bool valid = true;
    bool validFile = false;
    bool snapshots = true;
    uint32_t fileStates = 0;
    uint32_t tempStates = 0;
    std::vector<Entry> kept;

    // The result points into kept, so it holds only as long as nothing is added there; callers
    // search after the scan has ended.
    Entry* Find(bool (*kind)(int32_t, bool), bool temp) {
        for (Entry& entry : kept) {
            if (!entry.dropped && kind(entry.value.GetId(), temp))
                return &entry;
        }
        return nullptr;
    }
    Entry* FindId(int32_t id) {
        for (Entry& entry : kept) {
            if (!entry.dropped && entry.value.GetId() == id)
                return &entry;
        }
        return nullptr;
    }
    // Of a file name and an alias of one kind only one survives: the preferred kind drops every other entry of the
    // pair, whatever their order.
    void KeepOnly(bool preferAlias, bool temp) {
        // With no entry of the preferred kind nothing is dropped: ImportBlock prefers names, yet
        // still finds an alias that stands alone. Several entries of the preferred kind all stay,
        // and Find gives the first.
        const bool hasPreferred = preferAlias ? Find(IsAlias, temp) : Find(IsFileName, temp);
        if (!hasPreferred)
            return;
        for (Entry& entry : kept) {
            if (preferAlias ? IsFileName(entry.value.GetId(), temp) : IsAlias(entry.value.GetId(), temp))
                entry.dropped = true;
        }
    }
    // Changes the value where it stands, id included. A file name can so become an alias at the
    // same place in the block, and a later Find for names passes over it.
    void Replace(Entry& entry, int32_t id, uint16_t type, const std::string& text) {
        entry.value.Init(id, type, static_cast<uint16_t>(text.size() + 1), 0, 0, true);
        entry.value.SetText(text.c_str());
    }
};

namespace {

// Sorts the entries as the reader reports them: type and language decide whether the block is
// accepted, names, aliases and file properties are kept for rewriting, and the rest is left to be
// copied as text.
bool CollectBlockEntry(void* context, const CPropertyValue* value) {
    auto& scan = *static_cast<CFrameBlockScan*>(context);
    const char* text = value->GetText() ? value->GetText() : "";
    switch (value->GetId()) {
    case PROPERTY_TYPE:
        // Types are compared by prefix and without regard to case. One that starts with neither
        // word makes ScanBlock fail, and the frame's text then stays as it is; a block with no
        // type entry remains valid.
        if (strncasecmp(text, "MAPLEPLOT", 9) == 0)
            scan.snapshots = false;
        else if (strncasecmp(text, "GRAPHIC", 7) != 0)
            scan.valid = false;
        return scan.valid;
    case PROPERTY_LANGUAGE:
        if (strncasecmp(text, PROPERTY_LANGUAGE_OURS, sizeof PROPERTY_LANGUAGE_OURS - 1) != 0)
            scan.valid = false;
        return scan.valid;
    case PROPERTY_PLOT_SNAPSHOTS:
    case PROPERTY_PLOT_SNAPSHOTS_OLD:
        if (value->GetBoolean())
            scan.snapshots = true;
        return true;
    case PROPERTY_VALID_FILE:
    case PROPERTY_VALID_FILE_OLD:
        // One capital T anywhere in the text is enough. It makes the temporary alias the preferred
        // key when the entry is looked up.
        if (strchr(text, 'T'))
            scan.validFile = true;
        return true;
    case PROPERTY_FILE_PROPERTIES:
        // The states are parsed for the callers, and the entry is kept too, because ExportBlock
        // may have to write it with other letters.
        scan.fileStates = static_cast<uint32_t>(ParseFileStateLetters(text));
        break;
    case PROPERTY_TEMP_FILE_PROPERTIES:
        scan.tempStates = static_cast<uint32_t>(ParseFileStateLetters(text));
        break;
    case PROPERTY_FILE_NAME:
    case PROPERTY_TEMP_FILE_NAME:
    case PROPERTY_FILE_ALIAS_OLD:
    case PROPERTY_FILE_ALIAS:
    case PROPERTY_TEMP_ALIAS_OLD:
    case PROPERTY_TEMP_ALIAS:
        break;
    default:
        return true;
    }
    // Entries past the eighth are not kept, so they are neither found nor changed and WriteBlock
    // copies them as plain text.
    if (scan.kept.size() < kMaxKept) {
        const size_t start = scan.reader->GetEntryOffset();
        CFrameBlockScan::Entry entry{start, EntryEnd(*scan.text, start), CPropertyValue(), false};
        entry.value.CopyFrom(*value, true);
        scan.kept.push_back(std::move(entry));
    }
    return true;
}

} // namespace

// Needs a fresh scan: the callback adds to kept and never sets valid back to true.
bool CGraphicsStore::ScanBlock(const std::string& block, CFrameBlockScan& scan) const {
    CPropertyBlockReader reader(block.data(), block.size(), 0, 0, &scan, CollectBlockEntry);
    // The callback uses both pointers, so they must be set before Parse.
    scan.text = &block;
    scan.reader = &reader;
    reader.Parse();
    // The reader is a local of this call, so its address must not remain in the scan.
    scan.reader = nullptr;
    return scan.valid;
}

// Copies the block with each kept entry written anew from its value, changed or not, and dropped
// entries left out. With one entry from 10 to 24 in a block of 40 bytes, bytes 0 to 9 are copied,
// the value is written, and the 16 bytes from 24 on follow.
void CGraphicsStore::WriteBlock(const std::string& block, const CFrameBlockScan& scan, CByteBuffer& out) const {
    size_t from = 0;
    for (const CFrameBlockScan::Entry& entry : scan.kept) {
        // An entry that begins inside text already passed would give a negative gap, which the
        // unsigned subtraction below cannot express.
        if (entry.start < from)
            continue;
        out.Append(block.data() + from, static_cast<int>(entry.start - from));
        if (!entry.dropped)
            CPropertyBlockReader::WriteEntry(out, entry.value);
        from = entry.end;
    }
    out.Append(block.data() + from, static_cast<int>(block.size() - from));
}

// A block with paths gets an entry through AddFilePair and names it by alias. A block with aliases
// alone either fills a slot of the entry it names or gets a new entry made from that one. False
// means that the text stays as it is, which is not always a failure.
bool CGraphicsStore::ImportBlock(const std::string& block, CByteBuffer& out) {
    CFrameBlockScan scan;
    if (!ScanBlock(block, scan))
        return false;
    scan.KeepOnly(false, false);
    scan.KeepOnly(false, true);
    CFrameBlockScan::Entry* file = scan.Find(IsFileName, false);
    CFrameBlockScan::Entry* temp = scan.Find(IsFileName, true);
    const int target = TargetSlot(m_mode);
    if (file || temp) {
        const std::string filePath = file ? file->value.GetText() : "";
        const std::string tempPath = temp ? temp->value.GetText() : "";
        const int handle = AddFilePair(filePath, scan.fileStates, tempPath, scan.tempStates, m_mode, nullptr, nullptr,
                                       m_mode == GRAPHICS_MODE_LOADING);
        const CGraphicEntry* entry = GetEntry(handle);
        if (!entry)
            return false;
        if (file)
            scan.Replace(*file, PROPERTY_FILE_ALIAS, T_STRING, entry->fileAlias);
        if (temp)
            scan.Replace(*temp, PROPERTY_TEMP_ALIAS, T_STRING, entry->tempAlias);
        // When the upper half of the mode is the typeset slot, the reference just stored is put
        // into that slot as well.
        if ((m_mode >> 16) == GRAPHIC_SLOT_TYPESET)
            GetEntry(handle)->CopySlot(target, GRAPHIC_SLOT_TYPESET);
        WriteBlock(block, scan, out);
        return true;
    }
    CFrameBlockScan::Entry* fileAlias = scan.Find(IsAlias, false);
    CFrameBlockScan::Entry* tempAlias = scan.Find(IsAlias, true);
    if (!fileAlias && !tempAlias)
        return false;
    CFrameBlockScan::Entry* key = scan.validFile && tempAlias ? tempAlias : (fileAlias ? fileAlias : tempAlias);
    CGraphicEntry* entry = FindByAlias(key->value.GetText());
    if (!entry)
        return false;
    // The entry found is used directly only in these three modes and only if it belongs to the
    // current record. Otherwise the frame gets an entry of its own, so that changing one does not
    // touch the other.
    const bool copy = !(m_mode == GRAPHICS_MODE_LOADING || m_mode == 0x10000 || m_mode == GRAPHICS_MODE_BRING_BACK) ||
                      entry->record != m_currentRecord;
    int source = SourceSlot(m_mode);
    // Modes whose upper half is 7 or more, and entries whose source slot is empty, use the first
    // filled slot instead.
    if (m_mode > 0x6FFFF || !entry->GetSlot(source))
        source = entry->FirstFilledSlot();
    if (source < 0)
        return false;
    if (!copy) {
        // The block already names this entry, so filling the target slot is all there is to do and
        // the text needs no rewriting.
        entry->CopySlot(source, target);
        return false;
    }
    // The source slot goes into the upper 16 bits and the target into the lower: source 2 and
    // target 1 give 0x20001.
    const int handle =
        NewEntryForHandle(entry->handle, static_cast<uint32_t>(source) << 16 | static_cast<uint32_t>(target),
                          m_currentRecord.c_str(), nullptr, nullptr, m_currentRecord.empty());
    const CGraphicEntry* made = GetEntry(handle);
    if (!made)
        return false;
    // The id is passed on as found, so an entry with an old alias id keeps it.
    if (fileAlias)
        scan.Replace(*fileAlias, fileAlias->value.GetId(), T_STRING, made->fileAlias);
    if (tempAlias)
        scan.Replace(*tempAlias, tempAlias->value.GetId(), T_STRING, made->tempAlias);
    WriteBlock(block, scan, out);
    return true;
}

// The way back from ImportBlock: finds the entry by alias, writes its paths where the aliases
// stood and passes the reference on to the slot in the lower half of the mode.
bool CGraphicsStore::ExportBlock(const std::string& block, CByteBuffer& out) {
    CFrameBlockScan scan;
    if (!ScanBlock(block, scan))
        return false;
    scan.KeepOnly(true, false);
    scan.KeepOnly(true, true);
    CFrameBlockScan::Entry* fileAlias = scan.Find(IsAlias, false);
    CFrameBlockScan::Entry* tempAlias = scan.Find(IsAlias, true);
    if (!fileAlias && !tempAlias)
        return false;
    CGraphicEntry* entry = nullptr;
    // A valid file names its entry by the temporary alias first.
    const std::array<CFrameBlockScan::Entry*, 2> keys =
        scan.validFile ? std::array{tempAlias, fileAlias} : std::array{fileAlias, tempAlias};
    // A missing key is passed over, and the second alias is looked up only when the first led to
    // no entry.
    for (CFrameBlockScan::Entry* key : keys) {
        if (key && !entry)
            entry = FindByAlias(key->value.GetText());
    }
    if (!entry)
        return false;
    const uint32_t sourceHalf = m_mode >> 16;
    int source = sourceHalf == SLOT_NONE ? GRAPHIC_SLOT_LIVE : static_cast<int>(sourceHalf);
    const uint32_t target = m_mode & 0xFFFF;
    uint32_t extraStates = 0;
    // Falling back to another slot also marks the files as present: states of 0 become 0x4, which
    // can then be written, whereas 0 never is.
    if (!entry->GetSlot(source)) {
        source = entry->FirstFilledSlot();
        extraStates = FILE_STATE_PRESENT;
    }
    // An entry with no filled slot has left -1 in source, for which GetSlot returns null.
    const CGraphicFileRef* reference = entry->GetSlot(source);
    if (!reference)
        return false;
    bool replaced = false;
    // An alias whose path is empty in the reference stays in the block; one replaced name of the
    // two is enough to go on.
    if (fileAlias && !reference->file.empty()) {
        scan.Replace(*fileAlias, PROPERTY_FILE_NAME, T_SQSTRING,
                     ExportedName(*entry, reference->file, reference->fileWritten, false, static_cast<int>(target)));
        replaced = true;
    }
    if (tempAlias && !reference->temp.empty()) {
        scan.Replace(*tempAlias, PROPERTY_TEMP_FILE_NAME, T_SQSTRING,
                     ExportedName(*entry, reference->temp, reference->tempWritten, true, static_cast<int>(target)));
        replaced = true;
    }
    if (!replaced)
        return false;
    // The last column is the file's bit in relativeFlags: 1 for the picture file, 2 for the
    // temporary one.
    const struct {
        int32_t key;
        uint32_t states;
        uint32_t given;
        uint16_t relative;
    } properties[] = {{PROPERTY_FILE_PROPERTIES, reference->fileStates | extraStates, scan.fileStates, 1},
                      {PROPERTY_TEMP_FILE_PROPERTIES, reference->tempStates | extraStates, scan.tempStates, 2}};
    for (const auto& property : properties) {
        uint32_t states = property.states;
        // Relativity is held in the entry's flags, so it is added to the states here: 0x4 becomes
        // 0x104.
        if (entry->relativeFlags & property.relative)
            states |= FILE_STATE_RELATIVE;
        CFrameBlockScan::Entry* found = scan.FindId(property.key);
        // Only a property entry that the block already has is rewritten; none is added.
        if (states && states != property.given && found)
            scan.Replace(*found, property.key, T_STRING, FormatFileStateLetters(static_cast<int>(states)));
    }
    WriteBlock(block, scan, out);
    if (target == GRAPHIC_SLOT_CLIPBOARD) {
        // The clipboard's copy holds a use of the picture, not a reference of its own.
        if (reference->picture && m_manager)
            m_manager->AddUse(reference->picture, GRAPHIC_SLOT_CLIPBOARD);
    } else if (target != SLOT_NONE) {
        // The source may be the fallback slot; when it equals the target, CopySlot changes
        // nothing.
        entry->CopySlot(source, static_cast<int>(target));
    }
    return true;
}

// Hands each frame's block to the callback and builds out from the rewritten blocks and the text
// between them. When no block changes, the result is false and out is empty, not a copy, so the
// caller goes on with its text. The two buffers must differ, since out is emptied while text is
// still to be read.
bool CGraphicsStore::RewriteFrameBlocks(const CByteBuffer& text, CByteBuffer& out, const BlockRewriter& rewrite) const {
    const char* data = reinterpret_cast<const char*>(text.GetData());
    if (!data)
        return false;
    CSpecialScanner scanner(data, text.GetLength());
    out.SetLength(0);
    size_t resume = 0;
    bool changed = false;
    while (scanner.FindCommand(CSpecialScanner::FRAME_NAMES)) {
        // Older picture commands keep their file names in both directions.
        if (scanner.FindSpecial() != CSpecialScanner::FOUND_SPECIAL)
            continue;
        const size_t blockStart = scanner.GetPosition();
        std::string block;
        // A group that cannot be extracted ends the walk; blocks rewritten before it still count,
        // and the rest is copied below.
        if (!scanner.ExtractGroup(block))
            break;
        CByteBuffer rewritten;
        if (rewrite(block, rewritten)) {
            out.Append(data + resume, static_cast<int>(blockStart - resume));
            out.Append(rewritten);
            // Moves on only after a changed block, so unchanged ones are copied along with the
            // next stretch of text.
            resume = scanner.GetPosition();
            changed = true;
        }
    }
    if (!changed)
        return false;
    out.Append(data + resume, static_cast<int>(text.GetLength() - resume));
    return true;
}

// The text is replaced only after the walk, which reads from it. False leaves the text alone but
// not necessarily the store: ImportBlock may have filled a slot without rewriting its block.
bool CGraphicsStore::RewriteFramesInText(CByteBuffer& text, bool exportDirection) {
    CByteBuffer out;
    if (!RewriteFrameBlocks(text, out, [this, exportDirection](const std::string& block, CByteBuffer& rewritten) {
            return exportDirection ? ExportBlock(block, rewritten) : ImportBlock(block, rewritten);
        }))
        return false;
    text = out;
    return true;
}

// Uses the walk for reading only, with a callback that always declines. Aliases are taken without
// KeepOnly, so those standing beside a file name count too.
std::set<std::string> CGraphicsStore::NamedAliases(const CByteBuffer& text) const {
    std::set<std::string> named;
    CByteBuffer unused;
    RewriteFrameBlocks(text, unused, [this, &named](const std::string& block, CByteBuffer& /*out*/) {
        CFrameBlockScan scan;
        if (ScanBlock(block, scan)) {
            for (const CFrameBlockScan::Entry& entry : scan.kept) {
                const int32_t id = entry.value.GetId();
                if ((IsAlias(id, false) || IsAlias(id, true)) && entry.value.GetText())
                    named.insert(entry.value.GetText());
            }
        }
        return false;
    });
    return named;
}

bool CGraphicsStore::RenameBlockAliases(const std::string& block, CByteBuffer& out, const AliasRenames& renames) const {
    CFrameBlockScan scan;
    if (!ScanBlock(block, scan))
        return false;
    // Names beside an alias are marked as dropped, but they leave the text only if an alias is
    // renamed, as nothing is written otherwise.
    scan.KeepOnly(true, false);
    scan.KeepOnly(true, true);
    bool renamed = false;
    for (const bool temp : {false, true}) {
        CFrameBlockScan::Entry* alias = scan.Find(IsAlias, temp);
        const auto found = alias && alias->value.GetText() ? renames.find(alias->value.GetText()) : renames.end();
        // The end also stands for a block without this alias.
        if (found == renames.end())
            continue;
        scan.Replace(*alias, alias->value.GetId(), T_STRING, found->second);
        renamed = true;
    }
    if (renamed)
        WriteBlock(block, scan, out);
    return renamed;
}

bool CGraphicsStore::RenameAliasesInText(const CByteBuffer& text, CByteBuffer& out, const AliasRenames& renames) const {
    return RewriteFrameBlocks(text, out, [this, &renames](const std::string& block, CByteBuffer& rewritten) {
        return RenameBlockAliases(block, rewritten, renames);
    });
}

// After KeepOnly, a file that has an alias reports no path, so callers can tell the two ways of
// naming apart. On failure files is left untouched.
bool CGraphicsStore::ReadFrameFiles(const std::string& block, FrameFiles& files) const {
    CFrameBlockScan scan;
    if (!ScanBlock(block, scan))
        return false;
    scan.KeepOnly(true, false);
    scan.KeepOnly(true, true);
    const auto text = [](const CFrameBlockScan::Entry* entry) {
        return entry && entry->value.GetText() ? std::string(entry->value.GetText()) : std::string();
    };
    const std::string fileAlias = text(scan.Find(IsAlias, false));
    const std::string tempAlias = text(scan.Find(IsAlias, true));
    // With file alias "5" and temporary alias "6" the key is "6" for a valid file and "5"
    // otherwise; a lone alias is the key in either case.
    files.alias = scan.validFile && !tempAlias.empty() ? tempAlias : (fileAlias.empty() ? tempAlias : fileAlias);
    files.file = text(scan.Find(IsFileName, false));
    files.temp = text(scan.Find(IsFileName, true));
    files.fileStates = scan.fileStates;
    files.tempStates = scan.tempStates;
    return true;
}

// Gives one element per block handed over, in text order, and an empty one for a frame that has no
// alias or whose block is not accepted.
std::vector<std::string> CGraphicsStore::FrameKeyAliases(const CByteBuffer& text) const {
    std::vector<std::string> aliases;
    CByteBuffer unused;
    RewriteFrameBlocks(text, unused, [this, &aliases](const std::string& block, CByteBuffer& /*out*/) {
        FrameFiles files;
        aliases.push_back(ReadFrameFiles(block, files) ? files.alias : std::string());
        return false;
    });
    return aliases;
}

// Accepts blocks that name their files by alias or by path. False can also mean that the block
// names this entry already.
bool CGraphicsStore::NameBlockByEntry(const std::string& block, const CGraphicEntry& entry, CByteBuffer& out) const {
    CFrameBlockScan scan;
    if (!ScanBlock(block, scan))
        return false;
    scan.KeepOnly(true, false);
    scan.KeepOnly(true, true);
    bool named = false;
    for (const bool temp : {false, true}) {
        const std::string& alias = temp ? entry.tempAlias : entry.fileAlias;
        CFrameBlockScan::Entry* found = scan.Find(IsAlias, temp);
        const int32_t id = found ? found->value.GetId() : (temp ? PROPERTY_TEMP_ALIAS : PROPERTY_FILE_ALIAS);
        if (!found)
            found = scan.Find(IsFileName, temp);
        // The id is compared along with the text: a file whose path happens to be "5" must still
        // be turned into the alias "5".
        if (!found || alias.empty() || (found->value.GetId() == id && found->value.GetText() == alias))
            continue;
        scan.Replace(*found, id, T_STRING, alias);
        named = true;
    }
    if (named)
        WriteBlock(block, scan, out);
    return named;
}

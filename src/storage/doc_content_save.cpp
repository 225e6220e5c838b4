#include "foundation/atomic_file.h"
#include "foundation/byte_buffer.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/message_service.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/graphics_store.h"
#include "storage/preamble_text.h"
#include "storage/style_filter_dll.h"
#include "storage/style_folder.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The path with its extension replaced by ".bak" (added when it has none).
CPathName BackupPath(const CPathName& path) {
    const CCharString text = path.GetOsText();
    const char* bytes = text.GetString();
    int end = text.GetLength();
    for (int at = end - 1; at >= 0 && bytes[at] != '/'; --at) {
        if (bytes[at] == '.') {
            end = at;
            break;
        }
    }
    return CPathName((CCharString(bytes, end) + ".bak").GetString());
}

} // namespace

bool CDocContent::Save(CDocStyleTable* styles, const CPathName& target, const CPathName& kept,
                       const CPathName& autoSave, const CCharString& style, bool backup, int mode, int& status) {
    status = 0;
    if (target.IsEmpty() || (!IsModified(nullptr) && mode != SAVE_FOR_TYPESETTING && mode != SAVE_AS)) {
        if (mode != SAVE_QUIET)
            ShowStatusTextId(AppServicesOf(m_host), STRING_NOTHING_TO_SAVE);
        return true;
    }
    if (PathExists(target, UrlFileHookOf(m_host)) && !GetFileAttrFlag(target, 0))
        return false;
    const int flags = m_preamble.GetFlags();
    bool saved = false;
    if (mode != SAVE_STORE_ONLY) {
        saved = ExportLatex(target, style, styles, backup, mode, status);
        if (saved && (flags & CPreamble::FLAG_READ_ONLY_LATEX) && mode != SAVE_FOR_TYPESETTING)
            SetFileAttrs(target, 0);
    }
    if (mode != SAVE_FOR_TYPESETTING) {
        const bool keptCopy = KeepWorkingCopy(kept, m_store ? m_store->GetPath() : CPathName(""), styles);
        if (!keptCopy)
            ShowMessage(GetMessageService(), MSG_WARNING, MSG_KEPT_COPY_FAILED, kept.GetOsText().GetString());
        // Without a LaTeX file the kept copy is what the save wrote.
        if (mode != SAVE_QUIET && (flags & CPreamble::FLAG_NO_LATEX) && keptCopy)
            ShowStatusTextId(AppServicesOf(m_host), STRING_SAVED);
    }
    if (mode == SAVE_STORE_ONLY && m_store && m_store->Flush()) {
        TouchFile(m_store->GetPath(), false);
        CopyPathItem(m_store->GetPath(), autoSave);
    }
    if (saved && mode != SAVE_FOR_TYPESETTING && mode != SAVE_STORE_ONLY && m_store) {
        m_store->ClearModified();
        m_tables.ClearAllModified();
    }
    return saved;
}

bool CDocContent::ExportLatex(const CPathName& target, const CCharString& style, CDocStyleTable* styles, bool backup,
                              int mode, int& status) {
    if (m_printCopy)
        return false;
    const int flags = m_preamble.GetFlags();
    if ((flags & CPreamble::FLAG_NO_LATEX) && mode != SAVE_FOR_TYPESETTING && mode != SAVE_AS)
        return true;
    CStyleFilterDll filter(GetAppServices(), style);
    if (!filter.IsLoaded()) {
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_FILTER_NOT_LOADED_FOR_SAVE, style.GetString());
        return false;
    }
    const CCharString targetText = target.GetOsText();
    if (PathExists(target, UrlFileHookOf(m_host)) && !GetFileAttrFlag(target, 0)) {
        ShowMessage(GetMessageService(), MSG_INFO, MSG_SAVE_FAILED);
        return false;
    }
    // The LaTeX goes to a temporary file beside the target, which takes the target's place only when the filter
    // has written it whole: the file on disk is never missing nor half written.
    CFileReplacement replacement(targetText, 0666);
    if (!replacement.IsOpen()) {
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_FILTER_CANNOT_WRITE, filter.GetPath().GetString(),
                    targetText.GetString());
        return false;
    }
    const int opened = filter.Open(replacement.GetTemporaryPath().c_str(), filter.GetDataPath().GetString(),
                                   STYLE_FILTER_WRITE, GetStyleFolder(m_settings, GetAppServices()).GetString());
    if (opened <= 0) {
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_FILTER_CANNOT_WRITE, filter.GetPath().GetString(),
                    targetText.GetString());
        return false;
    }
    // Frames name their files by path in LaTeX: relative ones from the folder the document is saved in, which the
    // pictures kept relative to the document are first brought into.
    std::optional<CGraphicsModeScope> graphics;
    if (m_graphics) {
        if (mode != SAVE_FOR_TYPESETTING)
            SyncGraphicsStore(target, mode);
        else
            m_graphics->SetTypesetFolder(target.GetFolder().GetOsText().GetString());
        graphics.emplace(*m_graphics, mode == SAVE_FOR_TYPESETTING ? GRAPHICS_MODE_TYPESETTING : GRAPHICS_MODE_SAVING);
    }
    CPreambleText text;
    m_preamble.ExportText(text);
    StyleFilterPreamble block = {};
    for (int slot = 0; slot < STYLE_FILTER_PREAMBLE_SLOTS; ++slot)
        block.slots[slot] = {text.GetText(slot), text.GetLength(slot)};
    filter.PutPreamble(block);
    // Every record goes to the file, or the file is not replaced.
    bool whole = true;
    const int abstract = m_tables.FindByName(CCharString(ABSTRACT_TABLE));
    if (!(flags & CPreamble::FLAG_NO_ABSTRACT) && abstract) {
        CRecordRef at;
        at.Attach(m_tables.Get(abstract));
        filter.Part(0, STYLE_FILTER_PART_ABSTRACT);
        whole = WriteTableRecords(styles, at, STYLE_FILTER_PART_ABSTRACT, filter, mode);
        filter.Part(STYLE_FILTER_PART_ABSTRACT, 0);
    }
    filter.Part(0, STYLE_FILTER_PART_MAIN);
    if (const int main = m_tables.FindByName(CCharString("MAIN")); main && whole) {
        CRecordRef at;
        at.Attach(m_tables.Get(main));
        whole = WriteTableRecords(styles, at, STYLE_FILTER_PART_MAIN, filter, mode);
    }
    filter.Part(STYLE_FILTER_PART_MAIN, 0);
    if (!whole) {
        filter.Close(false, status);
        return false;
    }
    if (filter.Close(false, status) < 0) {
        ShowMessage(GetMessageService(), MSG_WARNING, MSG_SAVE_FAILED);
        return false;
    }
    m_preamble.SetSlot(CPreamble::SLOT_CLOSE_STATUS, nullptr, status & 0xFFFF, CPreamble::TYPE_LENGTH);
    // The backup is made beside the target under a temporary name and takes the ".bak" name only once the new
    // version is in place, so that a failure leaves both files as they were.
    const CPathName backupPath = BackupPath(target);
    const bool keepBackup = backup && PathExists(target, UrlFileHookOf(m_host)) && backupPath.GetOsText() != targetText;
    CPathName pending;
    if (keepBackup) {
        pending = MakeUniqueName(target.GetFolder(), CCharString("zj"), CCharString(".bak"), false);
        if (pending.IsEmpty() || !CopyPathItem(target, pending, UrlFileHookOf(m_host))) {
            if (!pending.IsEmpty())
                DeletePathItem(pending);
            ShowMessage(GetMessageService(), MSG_INFO, MSG_SAVE_FAILED);
            return false;
        }
    }
    if (!replacement.Commit()) {
        if (keepBackup)
            DeletePathItem(pending);
        ShowMessage(GetMessageService(), MSG_INFO, MSG_SAVE_FAILED);
        return false;
    }
    if (keepBackup && std::rename(pending.GetOsText().GetString(), backupPath.GetOsText().GetString()) != 0)
        DeletePathItem(pending);
    if (mode != SAVE_FOR_TYPESETTING)
        m_upToDate = true;
    if (mode != SAVE_QUIET)
        ShowStatusTextId(AppServicesOf(m_host),
                         mode == SAVE_FOR_TYPESETTING ? STRING_EXPORTED_FOR_TYPESETTING : STRING_SAVED);
    return true;
}

bool CDocContent::WriteTableRecords(CDocStyleTable* /*styles*/, CRecordRef& at, int part, CStyleFilterDll& filter,
                                    int mode) {
    if (!at.MoveFirst())
        return true;
    CByteBuffer buffer;
    int written = 0;
    // Offers one record in the pass; the filter's answer. A record that cannot be read, or one the filter stops at,
    // leaves the file without a part of the document: the table is not written.
    const auto offer = [&](CRecordRef& record, int pass) {
        if (!record.ReadInto(buffer)) {
            ShowMessage(GetMessageService(), MSG_WARNING, MSG_RECORD_UNREADABLE);
            return static_cast<int>(STYLE_FILTER_STOP);
        }
        if (m_graphics)
            m_graphics->RewriteFramesInText(buffer, true);
        const int answer = filter.WriteRecord(reinterpret_cast<const char*>(buffer.GetData()),
                                              static_cast<uint32_t>(buffer.GetLength()), part, pass);
        if (answer == STYLE_FILTER_WRITTEN) {
            written = (written + 1) & 0xFFFF;
            if (mode != SAVE_QUIET)
                ShowStatusTextId(AppServicesOf(m_host), STRING_PARAGRAPH_PROGRESS, written);
        } else if (answer == STYLE_FILTER_STOP) {
            ShowMessage(GetMessageService(), MSG_WARNING, MSG_FILTER_STOPPED, filter.GetPath().GetString());
        }
        return answer;
    };
    // Every record deferred and not yet written, in table order: each is offered once again, never a record the
    // filter took already.
    std::vector<CRecordRef> deferred;
    for (bool more = true; more; more = at.MoveNext()) {
        int answer = offer(at, 1);
        if (answer == STYLE_FILTER_FLUSH_DEFERRED) {
            std::vector<CRecordRef> waiting;
            waiting.swap(deferred);
            for (CRecordRef& record : waiting) {
                const int again = offer(record, 1);
                if (again == STYLE_FILTER_STOP)
                    return false;
                if (again == STYLE_FILTER_DEFER)
                    deferred.push_back(record);
            }
            // The record that asked for the flush was not taken: it is offered once more (a second flush answer
            // passes it over rather than asking for ever).
            answer = offer(at, 1);
        }
        if (answer == STYLE_FILTER_STOP)
            return false;
        if (answer == STYLE_FILTER_DEFER)
            deferred.push_back(at);
    }
    for (CRecordRef& record : deferred) {
        if (offer(record, 2) == STYLE_FILTER_STOP)
            return false;
    }
    return true;
}

bool CDocContent::KeepWorkingCopy(const CPathName& kept, const CPathName& working, CDocStyleTable* /*styles*/) {
    if (kept.IsEmpty())
        return true;
    if (!(m_preamble.GetFlags() & CPreamble::FLAG_KEEP_WORKING_COPY))
        return DeletePathItem(kept);
    return m_store && m_store->Flush() && TouchFile(working, false) && CopyPathItem(working, kept);
}

void CDocContent::SaveGraphics(const CPathName& path, int travel) {
    if (!m_graphics)
        return;
    m_graphics->SetDocumentFolders(path.GetOsText().GetString(), nullptr);
    m_graphics->SetPicturesTravel(travel);
}

void CDocContent::SyncGraphicsStore(const CPathName& target, int mode, uint32_t option) {
    if (!m_graphics || mode == SAVE_STORE_ONLY ||
        (!IsModified(nullptr) && mode != SAVE_FOR_TYPESETTING && mode != SAVE_AS))
        return;
    uint32_t kind = mode == SAVE_FOR_TYPESETTING ? GRAPHICS_SAVE_TYPESETTING : GRAPHICS_SAVE_ORDINARY;
    const void* value = nullptr;
    int word = 0;
    int type = 0;
    if (m_preamble.GetSlot(CPreambleText::SLOT_GRAPHICS_OPTIONS, value, word, type) &&
        (type == CPreamble::TYPE_INTEGER || type == CPreamble::TYPE_LENGTH))
        kind |= static_cast<uint32_t>(word) & GRAPHICS_SAVE_RELATIVE;
    uint32_t flags = option;
    const int preamble = m_preamble.GetFlags();
    if ((preamble & CPreamble::FLAG_KEEP_WORKING_COPY) &&
        (!IsStoreWritable() || (!m_graphics->IsModified() && mode != SAVE_AS)))
        flags |= GRAPHICS_SAVE_FLAG_KEPT_UNCHANGED;
    if ((preamble & CPreamble::FLAG_NO_LATEX) && mode != SAVE_FOR_TYPESETTING && mode != SAVE_AS)
        flags |= GRAPHICS_SAVE_FLAG_LEAVE_FILES;
    if (mode != SAVE_FOR_TYPESETTING) {
        // Frames deleted since their paragraphs were last written take their pictures out of what is brought along.
        WriteModifiedParagraphs();
        m_graphics->SetDocumentFolders(target.GetOsText().GetString(), nullptr);
    }
    m_graphics->SetSaveKind(kind, flags);
}

void CDocContent::FlushGraphicsStore() {
    if (m_graphics)
        m_graphics->Flush();
}

bool CDocContent::HasPlacedGraphics(const CPathName& target) {
    if (!m_graphics || target.IsUrl())
        return false;
    // Only the frames the document holds now are asked about.
    WriteModifiedParagraphs();
    return m_graphics->HasPicturesOutside(target.GetFolder().GetOsText().GetString());
}

bool CDocContent::ExportCopy(const CPathName& target, const CPathName& document, const CCharString& style,
                             CDocStyleTable* styles) {
    if (m_printCopy || !PathExists(document, UrlFileHookOf(m_host)))
        return false;
    int status = 0;
    const bool exported = ExportLatex(target, style, styles, false, SAVE_AS, status);
    // The copy took the pictures along; the document stays where it is.
    if (m_graphics)
        m_graphics->SetDocumentFolders(document.GetOsText().GetString(), nullptr);
    if (!exported)
        return false;
    SetFileTimeOf(document, target, false);
    return true;
}

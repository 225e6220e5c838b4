// Re-pointing a picture's source and output links at other files, committing a written output file, and checking
// which of the files is there.
#include "document/objects/device_picture.h"
#include "foundation/string_ids.h"
#include "graphics/pictures/graphics_manager.h"

#include <sys/stat.h>

namespace {

// Only a regular file counts; a folder or a failed stat gives false.
bool FileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

// Moves one use from an entry to another and returns the handle that now has it. Zero for the
// target makes a new entry with the same two links but no loaded picture. Callers must look the
// entry up again by the returned handle.
int CGraphicsManager::MoveUse(int handle, int slot, int to) {
    CPictureEntry* picture = FindEntry(handle);
    if (!picture)
        return handle;
    if (to == 0) {
        to = m_nextHandle++;
        m_pictures.emplace(to, std::make_unique<CPictureEntry>(to, picture->GetOutputLink(), picture->GetSourceLink()));
    }
    // A slot above 6 counts no uses: nothing moves.
    if (slot >= 0 && slot < PICTURE_USAGE_SLOTS) {
        // The use is counted at its new place before it is released at the old one.
        FindEntry(to)->AddUse(slot);
        ReleaseUse(handle, slot, true, false);
    }
    return to;
}

// Brings the old file's contents to the new link. A missing old file is a success, as there is
// nothing to bring.
bool CGraphicsManager::CarryFile(const CGraphicFileEntry& old, CGraphicFileEntry& file, bool copy) {
    if (!FileExists(old.GetReadPath()))
        return true;
    // A file may be another document's too, or the user's own: only what the program made itself, used by this
    // picture alone, is taken away from where it was.
    const bool movable = !copy && !(old.GetFlags() & (FILE_PROTECTED_MOVE | FILE_PROTECTED)) && old.IsExclusive() &&
                         !old.HasLocalCopy() && IsOwnFile(old.GetSource());
    // A move that fails falls through to the copy, so only a failed copy makes the whole step
    // fail.
    if (movable && file.MoveTo(old, false))
        return true;
    return file.CopyFrom(old, true);
}

// Points one link of a picture at another file for a single use. The handle may come back changed,
// even with false, because the use can be split off before a later check refuses; callers must go
// on with the returned one.
bool CGraphicsManager::Relink(int& handle, const std::string& path, uint32_t flags, int slot, bool source,
                              Carry carry) {
    CPictureEntry* picture = FindEntry(handle);
    if (!picture || path.empty())
        return false;
    CGraphicFileEntry* file = m_fileCache.Acquire(path, 0, slot, false);
    if (!file)
        return false;
    if ((source ? picture->GetSourceLink() : picture->GetOutputLink()) == file)
        return true;
    // The entry may be changed in place only if no other use shares it. One use in this slot
    // passes; two uses, or one in another slot, lead to an entry of its own.
    const bool alone = slot >= 0 && slot < PICTURE_USAGE_SLOTS && picture->TotalUses() <= 1 &&
                       picture->TotalUses() == picture->GetUses(slot);
    if (!alone) {
        handle = MoveUse(handle, slot, 0);
        picture = FindEntry(handle);
    }
    // The pair of links the entry would have afterwards. If another entry has that pair already,
    // the use joins it and no file is carried.
    CGraphicFileEntry* output = source ? picture->GetOutputLink() : file;
    CGraphicFileEntry* sourceLink = source ? file : picture->GetSourceLink();
    for (const auto& [other, entry] : m_pictures) {
        if (other != handle && entry->GetOutputLink() == output && entry->GetSourceLink() == sourceLink) {
            handle = MoveUse(handle, slot, other);
            return true;
        }
    }
    // Refused before any file is touched when the new file is used beyond this picture.
    if (picture->TotalUses() > 1 || file->TotalUses(false) > (source ? 1 : picture->TotalUses()))
        return false;
    CGraphicFileEntry* old = source ? picture->GetSourceLink() : picture->GetOutputLink();
    // Carried while the old link is still in place, so a failure leaves the link and the loaded
    // picture as they were.
    if (old && carry != Carry::NONE && !CarryFile(*old, *file, carry == Carry::COPY))
        return false;
    // The budget record goes first, as it is found through the loaded picture. With no picture and
    // no error left, the next LoadForDisplay reads the new file.
    ReleaseResource(handle);
    picture->SetLoaded(nullptr);
    picture->SetImportError(0);
    picture->ReplaceLink(source, file);
    file->ChangeFlags(flags, 0);
    return true;
}

// Without copy a move is asked for, but CarryFile still copies a file it may not take away.
bool CGraphicsManager::SetSourceFile(int& handle, const std::string& path, uint32_t flags, int slot, bool copy) {
    return Relink(handle, path, flags, slot, true, copy ? Carry::COPY : Carry::MOVE);
}

bool CGraphicsManager::SetOutputFile(int& handle, const std::string& path, uint32_t flags, int slot, bool keep) {
    return Relink(handle, path, flags, slot, false, keep ? Carry::COPY : Carry::MOVE);
}

// Makes a written output file the picture's source. The outcome tells how, and stays 0 if nothing
// was pending and there is no source. The result has bit 1 for a writable source and bit 2 for a
// writable output: 3 means both.
int CGraphicsManager::CommitPicture(int& handle, int slot, int& outcome) {
    outcome = 0;
    CPictureEntry* picture = FindEntry(handle);
    if (!picture)
        return 0;
    CGraphicFileEntry* output = picture->GetOutputLink();
    CGraphicFileEntry* source = picture->GetSourceLink();
    // An output without a source is pending only while flagged uncommitted; one that is the source
    // itself never is.
    const bool pending = output && output != source && (source || (output->GetFlags() & FILE_UNCOMMITTED));
    if (pending && FileExists(output->GetReadPath())) {
        // Committing changes files others may use: the caller gets an entry of its own first.
        if (picture->TotalUses() != 1 || (picture->GetUses(0) == 0 && picture->GetUses(1) == 0)) {
            handle = MoveUse(handle, slot, 0);
            picture = FindEntry(handle);
        }
        // The source keeps its path and takes the output's contents only if its flags allow it and
        // this picture has all its uses. Otherwise, or when the copy fails, the output becomes the
        // source.
        if (source && (source->GetFlags() & FILE_PROTECTED_MOVE) && !(source->GetFlags() & FILE_PROTECTED) &&
            source->TotalUses(false) == picture->TotalUses() && source->CopyFrom(*output, true)) {
            picture->ReplaceLink(false, nullptr);
            outcome = COMMIT_COPIED;
        } else {
            // Linked as source before the output link is cleared, so the entry refers to the file
            // throughout.
            picture->ReplaceLink(true, output);
            picture->ReplaceLink(false, nullptr);
            outcome = COMMIT_ADOPTED;
        }
        // Another picture of the same files takes the caller's use.
        for (const auto& [other, entry] : m_pictures) {
            if (other != handle && entry->GetOutputLink() == picture->GetOutputLink() &&
                entry->GetSourceLink() == picture->GetSourceLink()) {
                handle = MoveUse(handle, slot, other);
                picture = FindEntry(handle);
                // The search ends here because MoveUse may have changed the map being walked.
                break;
            }
        }
    } else if (source) {
        outcome = COMMIT_COPIED;
    }
    const auto writable = [](const CGraphicFileEntry* link) {
        return link && !(link->GetFlags() & (FILE_PROTECTED_MOVE | FILE_PROTECTED));
    };
    return (writable(picture->GetSourceLink()) ? 1 : 0) | (writable(picture->GetOutputLink()) ? 2 : 0);
}

// Tells which file is there, the output before the source, and whether it is worth reading again.
// Zero means neither is.
int CGraphicsManager::CheckPictureFiles(int handle) {
    const CPictureEntry* picture = FindEntry(handle);
    if (!picture)
        return 0;
    CGraphicFileEntry* output = picture->GetOutputLink();
    CGraphicFileEntry* source = picture->GetSourceLink();
    const auto there = [this](CGraphicFileEntry* link) {
        return link && (link->RefreshExists(*this) & FILE_REACHABLE) != 0;
    };
    const int error = picture->GetImportError();
    // The last reading found no file, so one that is there now counts as newer whatever its time.
    if (error == MSG_FILE_MISSING) {
        if (there(output))
            return FILES_OUTPUT | FILES_NEWER;
        return there(source) ? FILES_SOURCE | FILES_NEWER : 0;
    }
    if (error != 0) {
        // The times the links keep stay those of the last reading, so that a change stays visible until the
        // picture is read again.
        for (const auto& [link, flag] : {std::pair{output, FILES_OUTPUT}, std::pair{source, FILES_SOURCE}}) {
            const int64_t time = link ? GetFileTime(link->GetReadPath()) : 0;
            // The first link with a file time decides. An output last read at time 150 and now at
            // 200 gives FILES_OUTPUT with FILES_NEWER; at 150 still, FILES_OUTPUT alone.
            if (time != 0)
                return flag | (time > link->GetFileTime() ? FILES_NEWER : 0);
        }
        return 0;
    }
    if (there(output))
        return FILES_OUTPUT;
    return there(source) ? FILES_SOURCE : 0;
}

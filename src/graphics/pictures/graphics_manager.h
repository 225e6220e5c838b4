#pragma once

#include "document/objects/device_types.h"
#include "foundation/file_type_list.h"
#include "foundation/fix_geometry.h"
#include "foundation/path_name.h"
#include "graphics/pictures/gdi_resource.h"
#include "graphics/pictures/graphic_file_entry.h"
#include "graphics/pictures/picture_entry.h"
#include "graphics/pictures/picture_filter.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CClipboard;

// What the manager asks of the platform: its picture filters, the download of a web address, the clock, the
// clipboard, and the forms in which pictures leave the program.
struct CGraphicsPlatform {
    PictureFilterFactory makeFilter = nullptr;
    // Copies an http or https address into the file, giving up after the seconds; false on any failure.
    bool (*download)(const char* url, const char* path, long timeoutSeconds) = nullptr;
    // Seconds since the epoch; the system clock when null.
    int64_t (*clock)() = nullptr;
    // The picture of a file of another program that no filter reads (its icon and name); null when not given.
    std::unique_ptr<CDevicePicture> (*makeFilePicture)(const std::string& path) = nullptr;
    // The picture read from the file as `loaded` in the forms other programs take: PNG bytes, and SVG bytes for a
    // drawing; false when no PNG could be made. Null when not given: no picture leaves the program.
    bool (*makePictureForms)(const std::string& path, CDevicePicture& loaded, std::string& png,
                             std::string& svg) = nullptr;
    // Adds the forms (SVG may be empty) to what the clipboard holds, which stays there; false when nothing was added.
    bool (*offerPictureForms)(const std::string& png, const std::string& svg) = nullptr;
    // The clipboard pictures are pasted from; null when not given: there is nothing to paste.
    CClipboard* clipboard = nullptr;
    // Given the path of every picture file read for display, to watch it so that a rewrite redraws the views without
    // input; null when not given.
    void (*watchFile)(const std::string& path) = nullptr;
};

// The one application-wide owner of what turns picture files into pictures: the filter lists and filter objects,
// the default frame options, the picture entries under their handles, the cache of picture files they link to, and the
// memory of unreachable locations. Paths are Unix paths or web addresses, as text.
class CMessageService;
class COutputDevice;
class CSettingsStore;

class CGraphicsManager {
public:
    // Logical units of the view per inch: sizes of pictures for frames are given in them.
    enum : int { VIEW_UNITS_PER_INCH = 1152 };

    // Seconds a location stays remembered as unreachable before it is probed again; a web address is given this
    // long to answer.
    enum : int { RECHECK_SECONDS = 300, DOWNLOAD_SECONDS = 10, PURGE_SECONDS = 200 };

    // Files the manager deletes are only those the program made itself in its temporary folder (downloads, written
    // pictures and their work files). The file cache's idle limit and size are read from the user's settings (null
    // reads 0 for both); the manager's messages go through the service.
    CGraphicsManager(const CPathName& programFolder, const std::string& tempFolder, const CGraphicsPlatform& platform,
                     CSettingsStore* settings, CMessageService* messages);
    ~CGraphicsManager();
    CGraphicsManager(const CGraphicsManager&) = delete;
    CGraphicsManager& operator=(const CGraphicsManager&) = delete;

    // Filters: import from settings sections 836 and 838, de-duplicated by extension and sorted by it; export from
    // section 843. Each keeps the entries whose filter library lies in the program folder (native filters need
    // none).
    const CFileTypeList& GetImportFilters() const { return m_importFilters; }
    const CFileTypeList& GetExportFilters() const { return m_exportFilters; }
    // The filter object of the entry's library (field 2); its kind from field 4 when asked.
    CPictureFilter* FindFilter(const CFileTypeEntry& entry, int* kind) const;
    // Whether an import filter reads the file, found by its extension; `vector` tells whether it is a drawing.
    bool CheckFileType(const CPathName& path, bool& vector) const;
    bool IsExportTarget(const CFileTypeEntry& entry) const;
    // CPictureFilter::EXPORT_*; 0 without a filter.
    int GetExportSourceForm(const CFileTypeEntry& entry) const;

    // Six base-36 digits of the time and two of a counter that wraps after ZZ.
    std::string MakeTempName();
    // A new empty file in the folder (the temporary folder when empty) named MakeTempName and the extension: a name
    // is taken only by creating its file, so two programs never get the same one. False when none could be made.
    bool MakeTempPath(const std::string& extension, std::string& path, const std::string& folder = std::string());
    // A new empty file of the folder named after the stem, a hyphen, the first number from 1 that names no file,
    // and the extension; false when none could be made.
    static bool MakeNumberedPath(const std::string& folder, const std::string& stem, const std::string& extension,
                                 std::string& path);
    // A new empty folder in the temporary folder, named as MakeTempPath names files.
    bool MakeTempFolder(std::string& path);
    // Whether the path lies in the temporary folder, where the program makes its own files.
    bool IsOwnFile(const std::string& path) const;

    // Picture entries.
    // The entry of the two files (an entry already in use for both is shared), with a use in the slot; 0 without
    // either path.
    int AcquirePicture(const std::string& outputPath, uint32_t outputFlags, const std::string& sourcePath,
                       uint32_t sourceFlags, int slot);
    int AddUse(int handle, int slot);
    // Releases uses; a picture left without uses is deleted, and enough idle files purge the cache.
    void ReleaseUse(int handle, int slot, bool onlyIfHeld, bool all);
    // Clipboard uses: counted while the temporary usage mode is on, kept after it closes, released when it ends.
    void BeginTemporaryUsage() { m_modeFlags |= MODE_TEMPORARY; }
    void CloseTemporaryUsage();
    void EndTemporaryUsage();
    // Unforced, at most once every 200 seconds: deletes the file entries no picture uses.
    void PurgeFileCache(bool force);
    const CPictureEntry* FindPicture(int handle) const;
    // Sets and clears the flags the callers keep with the picture; the flags after the change, 0 without a picture.
    uint32_t ChangePictureFlags(int handle, uint32_t set, uint32_t clear);
    CGraphicFileEntry* FindFile(const std::string& path) const { return m_fileCache.Find(path); }

    // Pictures of other programs (graphics_manager_clipboard.cpp).
    // The clipboard's picture (a drawing before a bitmap) written into a new file of the folder (the temporary
    // folder when empty), ".svg" or ".png", named after the stem and the first free number ("paper-1.png") when a
    // stem is given, else by MakeTempName: its picture with a use in slot 0, read once to show that it is whole; a
    // file of the temporary folder is protected from deletion. 0 when there is none (message 4982) or it cannot be
    // read (a message on the picture on the clipboard), with no file left behind.
    int PasteClipboardPicture(const std::string& folder, std::string& path, const std::string& stem = std::string());
    // Adds the picture (read for display when it is not yet) to what the clipboard holds, which stays there: PNG,
    // and SVG for a drawing. False when it holds nothing read or nothing could be added.
    bool CopyPictureToClipboard(int handle);
    // Writes the picture, as read for display, into a new file of the folder named by MakeTempName, in the
    // program's own form for it (SVG for a drawing, PNG for a raster), whole or not at all; the picture's output
    // link then names it for the caller's use in the slot (a picture others use too is first copied into an entry of
    // the caller's, and the handle changes). False, with nothing changed, for a picture not read, and when the file
    // could not be written, which is said naming it.
    bool SavePicture(int& handle, int slot, const std::string& folder, std::string& path);

    // Re-pointing and committing picture files (graphics_manager_links.cpp). Each acts on the caller's use in the
    // slot alone: a picture others use too is first copied into an entry of the caller's, and the handle changes.
    // Points the source link at the path, carrying its file along: a file the program made in its temporary folder
    // and nobody else uses is moved, any other (a user's, one shared or protected, or with `copy`) is copied.
    bool SetSourceFile(int& handle, const std::string& path, uint32_t flags, int slot, bool copy);
    // Points the output link at the path; an existing output file is moved or copied as for the source unless
    // `keep`, which always copies.
    bool SetOutputFile(int& handle, const std::string& path, uint32_t flags, int slot, bool keep);
    // Makes a written output file the picture's: copied over a source file the callers protected from moves
    // (FILE_PROTECTED_MOVE without FILE_PROTECTED) that nobody else uses (outcome COMMIT_COPIED), else adopted as
    // the source (COMMIT_ADOPTED). Bit 0 of the answer: the source may be written, bit 1 the output.
    enum : int { COMMIT_COPIED = 1, COMMIT_ADOPTED = 2 };
    int CommitPicture(int& handle, int slot, int& outcome);
    // Which of the picture's files is there now, the output before the source, and whether it is newer than when
    // the picture was last read (FILES_*). After reading failed because the file was missing, a file there now
    // counts as newer. 0 when neither is there.
    enum : int { FILES_NEWER = 0x200, FILES_SOURCE = 0x400, FILES_OUTPUT = 0x800 };
    int CheckPictureFiles(int handle);

    // Reading and drawing.
    // Reads the picture through the import filter of its source file's extension, unless it is read and its file
    // unchanged; whether it is read. A failure is kept as the picture's import error and reported once, naming the
    // file, when it differs from the error before; unless `report` is false, when the caller tells the failure.
    bool LoadForDisplay(int handle, bool report = true);
    // The import error of the last read of the picture (a message id), 0 when none.
    int GetImportError(int handle) const;
    // Draws the picture over the rectangle (lower left corner and size in device units), clipped to it and to the
    // shown part, and counts what it holds against the budget; whether it was drawn.
    bool DrawPicture(int handle, COutputDevice& device, LayoutKey view, DevicePoint position, DeviceSize size,
                     const FixRect& shown);
    // The size a new frame gives the picture, in view units: its extent at its resolution; a drawing without an
    // extent a square of a quarter of the view's smaller side; with `limitToView` a picture larger than the view
    // scaled to fit 80 per cent of it. (0, 0) when the picture cannot be read.
    DeviceSize GetNaturalSize(int handle, DeviceSize viewArea, bool limitToView);
    // Says that the picture could not be read: its import error, naming its file.
    void ReportPictureError(int handle);

    // The default frame-option word of new picture frames (the option letters of setting {824,829}), read when the
    // manager is made; the frame defaults page sets it when the user changes them.
    int32_t GetOptionFlags() const { return m_optionFlags; }
    void SetOptionFlags(int32_t flags) { m_optionFlags = flags; }

    // The budget of held pictures, in kilobytes (setting {682,685}).
    uint32_t GetBudget() const { return m_budget; }
    void SetBudget(uint32_t kilobytes) { m_budget = kilobytes; }
    uint32_t GetHeldKilobytes() const { return m_heldKilobytes; }
    // Counts the pixels the picture holds now (the record moves to the front, most recently drawn); over the budget
    // the least recently drawn others are let go of.
    void RegisterResource(int handle);
    // Lets go of the picture's held pixels and their record; whether there was one.
    bool ReleaseResource(int handle);
    // Frees every record but the front one, the picture's own and those that fit below the budget.
    void TrimResources(int handle);

    // Location memory.
    // 0 when the path is reachable, else its path status; inside a remembered location the remembered status is
    // answered for 300 seconds without touching the file system. A web address is fetched into `localCopy` (a new
    // temporary file when it is empty); without `localCopy` it answers 0.
    int CheckPath(const std::string& path, std::string* localCopy);
    // The file's time, 0 when it cannot be read (and the failure is remembered).
    int64_t GetFileTime(const std::string& path);
    // Whether the folder exists; a remembered location answers false with its status until 300 seconds have
    // passed, then it is probed again.
    bool CheckFolder(const std::string& path, int* status);
    // Remembers the failed path's location: its folder for statuses 2, 4 and 5, the file system it lies on (a
    // network share) for 3 and 6, the path itself otherwise.
    void RememberFailure(const std::string& path, int status);
    void RememberUnreachable(const std::string& location, int status);
    void ForgetUnreachable(const std::string& path);

private:
    enum : uint16_t { MODE_TEMPORARY = 0x1, MODE_COUNTED = 0x2, MODE_HELD = 0x4 };

    struct Location {
        int64_t checked;
        std::string path;
        int status;
    };

    int64_t Now() const;
    void LoadFilterLists(const CPathName& programFolder, CSettingsStore* settings);
    void CreateFilters();
    void DeletePicture(int handle);
    void DeleteFiles(CGraphicFileEntry& entry) const;
    // The status of the remembered locations holding the path, each probed again once its time is up (and
    // forgotten when it answers); 0 when none holds it.
    int RecheckLocations(const std::string& path);
    int ProbeLocation(const std::string& location) const;
    int FetchUrl(const std::string& url, std::string& localCopy);
    // Whether the user lets pictures be fetched from the host; asked once per host.
    bool MayFetchFrom(const std::string& host);

    CPictureEntry* FindEntry(int handle) const;
    // What re-pointing a link does with the file it named: moves it when the program made it and nobody else uses
    // it (else copies it), copies it, or leaves it where it is for a new file already whole.
    enum class Carry { MOVE, COPY, NONE };
    bool Relink(int& handle, const std::string& path, uint32_t flags, int slot, bool source, Carry carry);
    // The caller's use in the slot moved from the picture to another (a new copy of it when `to` is 0); the other's
    // handle.
    int MoveUse(int handle, int slot, int to);
    // Carries the old link's file to the new entry's path; whether the file is there now.
    bool CarryFile(const CGraphicFileEntry& old, CGraphicFileEntry& file, bool copy);
    std::list<CGdiResource>::iterator FindResource(const CDevicePicture* picture);
    // Frees a record: its picture lets go of the pixels; unforced, a record still used is kept.
    bool FreeResource(std::list<CGdiResource>::iterator record, bool force);
    // The read path of the picture's source file, else of its output file; empty without either.
    static std::string ReadPathOf(const CPictureEntry& picture);
    // The import filter of the path's extension, null without one.
    const CPictureFilter* ImportFilterOf(const std::string& path) const;

    std::map<int, std::unique_ptr<CPictureEntry>> m_pictures;
    std::list<CGdiResource> m_resources;
    uint32_t m_heldKilobytes = 0;
    uint32_t m_budget = 0;
    int m_nextHandle = 1;
    uint16_t m_idleCount = 0;
    // Idle file entries above which the file cache is purged.
    int16_t m_idleLimit = 0;
    int32_t m_optionFlags = 0;
    int64_t m_lastPurge;
    uint16_t m_nameCounter = 0;
    uint16_t m_modeFlags = 0;
    CFileTypeList m_importFilters;
    CFileTypeList m_exportFilters;
    std::vector<std::unique_ptr<CPictureFilter>> m_filters;
    CGraphicFileCache m_fileCache;
    std::vector<Location> m_unreachable;
    std::map<std::string, bool> m_hostAnswers;
    std::string m_tempFolder;
    CGraphicsPlatform m_platform;
    CMessageService* m_messages;
};

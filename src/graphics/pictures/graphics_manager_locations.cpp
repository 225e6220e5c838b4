/*
 * Keeps a memory of places that failed, so that pictures on a dead share or in a missing folder
 * are not tried again at each request. For file paths CheckPath, GetFileTime and CheckFolder first
 * ask RecheckLocations, which answers from m_unreachable until a record is RECHECK_SECONDS old and
 * then probes the place again. When no record stands they turn to the file system, and failures
 * found there can add a record. CheckPath passes web addresses to FetchUrl, whose failed downloads
 * join the same memory.
 */
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/pictures/picture_paths.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int LocationStatus(const std::string& path) {
    return PathStatus(CPathName::FromNative(CCharString(path.c_str())), 0);
}

} // namespace

int CGraphicsManager::ProbeLocation(const std::string& location) const {
    // A web address is not probed: once its time is up, the next fetch tries it again.
    return IsUrlText(location) ? 0 : LocationStatus(location);
}

// Several records can cover one path, say "/net" and "/net/a". The walk ends at the first that
// still fails; one that can be reached again is erased and the walk goes on, so 0 means that no
// covering record is left.
int CGraphicsManager::RecheckLocations(const std::string& path) {
    const int64_t now = Now();
    for (auto record = m_unreachable.begin(); record != m_unreachable.end();) {
        if (!IsInsideLocation(path, record->path)) {
            ++record;
            continue;
        }
        // A failed probe restarts the wait. A younger record answers with its stored status and
        // touches no disk.
        if (now - record->checked >= RECHECK_SECONDS) {
            record->status = ProbeLocation(record->path);
            record->checked = now;
        }
        if (record->status != 0)
            return record->status;
        record = m_unreachable.erase(record);
    }
    return 0;
}

void CGraphicsManager::RememberUnreachable(const std::string& location, int status) {
    const int64_t now = Now();
    for (Location& record : m_unreachable) {
        // A location already covered only refreshes the record that covers it.
        if (IsInsideLocation(location, record.path)) {
            record.checked = std::max(record.checked, now);
            return;
        }
    }
    // lower_bound needs the records sorted by path, and inserting at its position keeps them so.
    const auto at = std::lower_bound(m_unreachable.begin(), m_unreachable.end(), location,
                                     [](const Location& record, const std::string& key) { return record.path < key; });
    m_unreachable.insert(at, Location{now, location, status});
}

// The status decides how wide the record is. With PATH_FOLDER_MISSING for "/p/a/x.png" it is
// "/p/a", so "/p/a/y.png" fails from memory too; in the default case its neighbours are still
// tried.
void CGraphicsManager::RememberFailure(const std::string& path, int status) {
    switch (status) {
    case PATH_OK:
        return;
    case PATH_FOLDER_MISSING:
    case PATH_ACCESS_DENIED:
    case 5:
        RememberUnreachable(ContainingFolder(path), status);
        return;
    case PATH_DRIVE_MISSING:
    case PATH_NETWORK_MISSING:
        // The share the path lies on: every file on it fails alike.
        RememberUnreachable(MountRootOf(path), status);
        return;
    default:
        RememberUnreachable(path, status);
        return;
    }
}

// Drops the path's own record and those of folders above it; records for places beneath it stay.
void CGraphicsManager::ForgetUnreachable(const std::string& path) {
    std::erase_if(m_unreachable, [&](const Location& record) { return IsInsideLocation(path, record.path); });
}

int CGraphicsManager::CheckPath(const std::string& path, std::string* localCopy) {
    if (const int remembered = RecheckLocations(path))
        return remembered;
    if (IsUrlText(path))
        return localCopy ? FetchUrl(path, *localCopy) : 0;
    const int status = LocationStatus(path);
    RememberFailure(path, status);
    return status;
}

int64_t CGraphicsManager::GetFileTime(const std::string& path) {
    if (IsUrlText(path) || RecheckLocations(path) != 0)
        return 0;
    const int64_t time = FileTimeOf(path);
    if (time == 0) {
        const int status = LocationStatus(path);
        if (status != 0)
            RememberUnreachable(path, status);
    }
    return time;
}

bool CGraphicsManager::CheckFolder(const std::string& path, int* status) {
    if (IsUrlText(path))
        return true;
    int answer = RecheckLocations(path);
    if (answer == 0) {
        // A path that exists but is no folder answers PATH_MISSING and leaves no record.
        struct stat info;
        if (stat(path.c_str(), &info) == 0)
            answer = S_ISDIR(info.st_mode) ? PATH_OK : PATH_MISSING;
        else
            RememberFailure(path, answer = LocationStatus(path));
    }
    if (status)
        *status = answer;
    return answer == 0;
}

// Asks once per host: a no is kept just as a yes is.
bool CGraphicsManager::MayFetchFrom(const std::string& host) {
    const auto known = m_hostAnswers.find(host);
    if (known != m_hostAnswers.end())
        return known->second;
    const bool yes = ShowMessage(m_messages, MSG_YESNO, MSG_FETCH_PICTURES_FROM_HOST, host.c_str()) == ANSWER_YES;
    m_hostAnswers.emplace(host, yes);
    return yes;
}

int CGraphicsManager::FetchUrl(const std::string& url, std::string& localCopy) {
    // Only the web's own schemes are fetched, and only from hosts the user allowed; a refusal is no failure of the
    // address and is not remembered.
    if (!IsWebAddress(url) || !m_platform.download || !MayFetchFrom(UrlHost(url)))
        return PATH_MISSING;
    const bool madeHere = localCopy.empty();
    if (madeHere && !MakeTempPath(UrlExtension(url), localCopy))
        return PATH_MISSING;
    // A copy fetched earlier to another place saves a download; if copying it fails, the address
    // is downloaded after all.
    const CGraphicFileEntry* filed = m_fileCache.Find(url);
    bool copied = false;
    if (filed && filed->HasLocalCopy() && filed->GetLocalCopy() != localCopy)
        copied = CopyPathItem(CPathName::FromNative(filed->GetLocalCopy().c_str()),
                              CPathName::FromNative(localCopy.c_str()));
    if (!copied)
        copied = m_platform.download(url.c_str(), localCopy.c_str(), DOWNLOAD_SECONDS);
    if (copied)
        return PATH_OK;
    // Only a file named here is deleted; a path the caller gave is cleared but its file is left
    // alone.
    if (madeHere)
        unlink(localCopy.c_str());
    localCopy.clear();
    // With this record CheckPath answers from memory for a while, so the warning is not queued at
    // each request.
    RememberUnreachable(url, PATH_MISSING);
    QueueMessageF(m_messages, MSG_WARNING, MSG_PICTURE_URL_FAILED, url.c_str());
    return PATH_MISSING;
}

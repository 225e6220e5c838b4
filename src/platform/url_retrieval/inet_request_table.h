#pragma once

#include "foundation/char_string.h"

#include <map>
#include <string>

class CPathName;
class CResourceModule;
struct CurlApi;
struct UrlFileHook;

// The file layer's web addresses (http, https and ftp) fetched whole into a cache of ours, one file per address,
// over libcurl's multi interface. The user-interface thread waits for a transfer in steps of at most 50 ms, without
// spinning: each step shows the transfer's state as a status text and asks the abort check whether the user
// stopped it. No thread of ours and no lock is involved. An entry that a fetch answered stays locked (counted)
// until the hook's release.
class CInetRequestTable {
public:
    // The last value of a fetch the server answered with anything but success.
    enum : int { LAST_HTTP_STATUS = 2 };
    // A text for the status pane; null clears it.
    using StatusTextCallback = void (*)(const CCharString* text);
    // True when the user asks to stop the running transfer.
    using AbortCheckCallback = bool (*)();

    // The cache lies in `cacheFolder` (made when needed, for the user alone); the status texts are strings of the
    // resource library.
    CInetRequestTable(StatusTextCallback statusText, AbortCheckCallback abortCheck, const CCharString& cacheFolder,
                      const CResourceModule* resources);
    ~CInetRequestTable();
    CInetRequestTable(const CInetRequestTable&) = delete;
    CInetRequestTable& operator=(const CInetRequestTable&) = delete;

    // Fetches the address again from the network (never from the cache) and names the cache entry that holds it.
    // False, with an empty name, for an address of another scheme, a failed transfer, a status other than 200 for
    // http and https, or a stop by the user.
    bool FetchUrl(const CPathName& url, CCharString& localName);
    // Unlocks the address's entry; false when it was not locked.
    bool ReleaseUrl(const CPathName& url);
    // Of the last fetch: 0, libcurl's error code, or LAST_HTTP_STATUS.
    int GetLastValue() const { return m_lastValue; }
    // $XDG_CACHE_HOME/tesvik/url/, else ~/.cache/tesvik/url/.
    static CCharString DefaultCacheFolder();

    // One running fetch.
    struct Transfer;

private:
    // The canonical form of an address; empty when it is none.
    static std::string Canonical(const CPathName& url);
    bool Run(const CurlApi& curl, Transfer& transfer);
    void ShowPhase(Transfer& transfer, int phase);
    void ShowText(const CCharString* text) const;

    StatusTextCallback m_statusText;
    AbortCheckCallback m_abortCheck;
    CCharString m_cacheFolder;
    const CResourceModule* m_resources;
    void* m_multi = nullptr;
    int m_lastValue = 0;
    std::map<std::string, int> m_locks;
};

// Made by start-up, deleted when the application exits.
extern CInetRequestTable* g_InetRequests;

// Points the hook's fetch and release at g_InetRequests.
void InstallUrlHook(UrlFileHook& hook);

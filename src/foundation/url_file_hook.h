#pragma once

class CCharString;
class CPathName;

// The pair of operations through which the file layer opens paths that are URLs: fetch copies the resource to a
// local file and names it; release frees that copy. The application sets the hook at start-up.
struct UrlFileHook {
    bool (*fetch)(const CPathName& url, CCharString& localName);
    void (*release)(const CPathName& url);
};

// Null until start-up sets it; URL paths do not open then.
extern const UrlFileHook* g_UrlFileHook;

// False, with an empty name, while no hook is set.
bool UrlHookFetch(const CPathName& url, CCharString& localName);
void UrlHookRelease(const CPathName& url);

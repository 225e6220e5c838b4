#pragma once

class CCharString;
class CPathName;

// The pair of operations through which the file layer opens paths that are URLs: fetch copies the resource to a
// local file and names it; release frees that copy. The application owns the hook and hands it to what may be given
// URLs; without it URL paths do not open.
struct UrlFileHook {
    bool (*fetch)(const CPathName& url, CCharString& localName);
    void (*release)(const CPathName& url);
};

// False, with an empty name, without a hook.
bool UrlHookFetch(const UrlFileHook* hook, const CPathName& url, CCharString& localName);
void UrlHookRelease(const UrlFileHook* hook, const CPathName& url);

#include "foundation/url_file_hook.h"

#include "foundation/char_string.h"

const UrlFileHook* g_UrlFileHook = nullptr;

bool UrlHookFetch(const CPathName& url, CCharString& localName) {
    localName.Empty();
    return g_UrlFileHook && g_UrlFileHook->fetch && g_UrlFileHook->fetch(url, localName);
}

void UrlHookRelease(const CPathName& url) {
    if (g_UrlFileHook && g_UrlFileHook->release)
        g_UrlFileHook->release(url);
}

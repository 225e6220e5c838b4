/*
 * Forwards URL fetches and releases to the application's hook, tolerating a null hook or a null
 * function pointer.
 */
#include "foundation/url_file_hook.h"

#include "foundation/char_string.h"

bool UrlHookFetch(const UrlFileHook* hook, const CPathName& url, CCharString& localName) {
    localName.Empty();
    return hook && hook->fetch && hook->fetch(url, localName);
}

void UrlHookRelease(const UrlFileHook* hook, const CPathName& url) {
    if (hook && hook->release)
        hook->release(url);
}

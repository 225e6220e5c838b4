/*
 * Loads libcurl at run time, fills a table of its entries by name and starts it once for the
 * process. StartCurl keeps that table and hands out a pointer to it; the handle deleters and
 * CurlSchemeOf reach the library that way, while SetTransferDefaults takes the table from its
 * caller. Code that makes transfers therefore calls StartCurl first and goes on only if the
 * pointer is not null.
 */
#include "platform/curl_setup/curl_setup.h"

#include <algorithm>
#include <dlfcn.h>
#include <mutex>

namespace {

// The entry named `name` of the library into `entry`; false when it lacks it.
template <typename Entry>
bool Resolve(void* library, const char* name, Entry& entry) {
    // The cast takes its type from the table's field, so nothing checks that the name and the
    // field belong together.
    entry = reinterpret_cast<Entry>(dlsym(library, name));
    return entry != nullptr;
}

bool LoadCurl(CurlApi& api) {
    // RTLD_NOW makes an undefined symbol fail here and not in a later call; RTLD_NODELETE keeps
    // the library mapped, so the table's pointers stay valid.
    void* library = dlopen(TESVIK_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return false;
    // The first missing entry ends the chain and fails the load, so a table that is handed out has
    // no null field.
    const bool resolved =
        Resolve(library, "curl_global_init", api.global_init) && Resolve(library, "curl_free", api.free) &&
        Resolve(library, "curl_easy_init", api.easy_init) && Resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
        Resolve(library, "curl_easy_setopt", api.easy_setopt) &&
        Resolve(library, "curl_easy_getinfo", api.easy_getinfo) &&
        Resolve(library, "curl_easy_perform", api.easy_perform) &&
        Resolve(library, "curl_easy_escape", api.easy_escape) &&
        Resolve(library, "curl_easy_strerror", api.easy_strerror) &&
        Resolve(library, "curl_multi_init", api.multi_init) &&
        Resolve(library, "curl_multi_cleanup", api.multi_cleanup) &&
        Resolve(library, "curl_multi_add_handle", api.multi_add_handle) &&
        Resolve(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
        Resolve(library, "curl_multi_perform", api.multi_perform) &&
        Resolve(library, "curl_multi_poll", api.multi_poll) &&
        Resolve(library, "curl_multi_info_read", api.multi_info_read) &&
        Resolve(library, "curl_slist_append", api.slist_append) &&
        Resolve(library, "curl_slist_free_all", api.slist_free_all) && Resolve(library, "curl_url", api.url) &&
        Resolve(library, "curl_url_cleanup", api.url_cleanup) && Resolve(library, "curl_url_get", api.url_get) &&
        Resolve(library, "curl_url_set", api.url_set);
    return resolved && api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

const CurlApi* StartCurl() {
    static std::once_flag once;
    static CurlApi api{};
    static bool started = false;
    // Threads that arrive during the first load wait for it; a failed load counts as done too and
    // is not tried again.
    std::call_once(once, [] { started = LoadCurl(api); });
    return started ? &api : nullptr;
}

// A handle exists only once libcurl has started.
void CurlEasyDeleter::operator()(CURL* easy) const {
    StartCurl()->easy_cleanup(easy);
}

void CurlUrlDeleter::operator()(CURLU* url) const {
    StartCurl()->url_cleanup(url);
}

std::string CurlSchemeOf(const char* address) {
    const CurlApi* curl = StartCurl();
    if (!curl || !address)
        return std::string();
    CurlUrl url(curl->url());
    char* scheme = nullptr;
    if (!url || curl->url_set(url.get(), CURLUPART_URL, address, 0) != CURLUE_OK ||
        curl->url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        return std::string();
    // The scheme was allocated by libcurl, so it is copied and then given back through libcurl's
    // own free.
    std::string text(scheme);
    curl->free(scheme);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void SetTransferDefaults(const CurlApi& curl, CURL* easy, const char* protocols, long connectSeconds) {
    // Redirects have a protocol list of their own; with the first list alone a redirect could lead
    // to a protocol the caller did not allow.
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectSeconds);
}

#pragma once

#include <curl/curl.h>
#include <memory>
#include <string>

// What every transfer of ours shares: libcurl loaded and started once, on the first transfer (so that a start that
// opens only local files never maps it and the libraries it needs), the owning handle types, and the settings that
// keep a transfer to the protocols its caller allows, redirects included, with the server's certificate checked.

// The entries of libcurl that our transfers use, reached through the loaded library.
struct CurlApi {
    decltype(&curl_global_init) global_init;
    decltype(&curl_free) free;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_escape) easy_escape;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_set) url_set;
};

// Loads and starts libcurl once for the process; null when it could not be (every later call answers the same).
const CurlApi* StartCurl();

struct CurlEasyDeleter {
    void operator()(CURL* easy) const;
};
struct CurlUrlDeleter {
    void operator()(CURLU* url) const;
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// The scheme of an address, lower-cased; empty when the text is no address (or libcurl could not be started).
std::string CurlSchemeOf(const char* address);

// Limits the transfer to `protocols` ("http,https"), following at most five redirects that stay on them, checks the
// peer's certificate and host name, raises no signals, and gives up connecting after `connectSeconds`.
void SetTransferDefaults(const CurlApi& curl, CURL* easy, const char* protocols, long connectSeconds);

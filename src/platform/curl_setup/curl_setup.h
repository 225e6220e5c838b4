#pragma once

#include <curl/curl.h>
#include <memory>
#include <string>

// What every transfer of ours shares: libcurl started once, the owning handle types, and the settings that keep a
// transfer to the protocols its caller allows, redirects included, with the server's certificate checked.

// Starts libcurl once for the process; whether it started.
bool StartCurl();

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// The scheme of an address, lower-cased; empty when the text is no address.
std::string CurlSchemeOf(const char* address);

// Limits the transfer to `protocols` ("http,https"), following at most five redirects that stay on them, checks the
// peer's certificate and host name, raises no signals, and gives up connecting after `connectSeconds`.
void SetTransferDefaults(CURL* easy, const char* protocols, long connectSeconds);

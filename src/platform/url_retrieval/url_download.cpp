/*
 * Downloads one http or https address straight into a file with a blocking libcurl call. The
 * scheme is checked before the file is opened, so a refused address leaves an existing file as it
 * was; opening then empties it.
 */
#include "platform/url_retrieval/url_download.h"

#include "platform/curl_setup/curl_setup.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct DownloadFileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

// libcurl compares the answer with the number of bytes it offered; a smaller one fails the
// transfer.
size_t AppendDownloadedBytes(char* bytes, size_t size, size_t count, void* file) {
    return fwrite(bytes, size, count, static_cast<FILE*>(file)) * size;
}

} // namespace

bool DownloadUrlToFile(const char* url, const char* path, long timeoutSeconds) {
    const CurlApi* curl = StartCurl();
    if (!curl)
        return false;
    const std::string scheme = CurlSchemeOf(url);
    if (scheme != "http" && scheme != "https")
        return false;
    CurlEasy easy(curl->easy_init());
    std::unique_ptr<FILE, DownloadFileCloser> file(fopen(path, "wb"));
    if (!easy || !file)
        return false;
    SetTransferDefaults(*curl, easy.get(), "http,https", timeoutSeconds);
    curl->easy_setopt(easy.get(), CURLOPT_URL, url);
    curl->easy_setopt(easy.get(), CURLOPT_TIMEOUT, timeoutSeconds);
    curl->easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, AppendDownloadedBytes);
    curl->easy_setopt(easy.get(), CURLOPT_WRITEDATA, file.get());
    long status = 0;
    const bool done = curl->easy_perform(easy.get()) == CURLE_OK &&
                      curl->easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    // The flush stands first, so that it runs in every case and buffered bytes that cannot be
    // written turn the answer false.
    return fflush(file.get()) == 0 && done;
}

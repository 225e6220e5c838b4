/*
 * Fetches web addresses over libcurl into a disk cache and counts the holders of each cached
 * address. A fetch first brings the address into one canonical text, which yields the entry's
 * folder, its file name and its lock key. It then drives the transfer in short waits that update
 * the status text and ask for a stop. Bytes go to a temporary file beside the entry, and only a
 * complete, accepted answer is renamed over it. A release lowers the count that a successful fetch
 * raised.
 */
#include "platform/url_retrieval/inet_request_table.h"

#include "foundation/path_name.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/url_file_hook.h"
#include "platform/curl_setup/curl_setup.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

CInetRequestTable* g_InetRequests = nullptr;

namespace {

// The agent name, and the time-outs of connecting and of a transfer that stalls.
constexpr const char* kAgent = "Lumetra";
constexpr long kTimeoutSeconds = 300;
constexpr int kWaitMs = 50;

// The phases of a transfer, each shown once by its status text in this order.
enum Phase : int {
    // Nothing shown yet. ShowPhase raises the phase before it reads a text, so the first place of
    // kPhaseTexts is not used.
    PHASE_NONE,
    PHASE_RESOLVING,
    PHASE_RESOLVED,
    PHASE_CONNECTING,
    PHASE_CONNECTED,
    PHASE_SENDING,
    PHASE_SENT,
    PHASE_RECEIVING,
    PHASE_RECEIVED,
    PHASE_READING,
};

// Indexed by Phase, so both lists must keep the same order. The last text takes the file name and
// the byte count, the others the host.
constexpr unsigned kPhaseTexts[] = {0,
                                    STRING_URL_RESOLVING,
                                    STRING_URL_RESOLVED,
                                    STRING_URL_CONNECTING,
                                    STRING_URL_CONNECTED,
                                    STRING_URL_SENDING,
                                    STRING_URL_SENT,
                                    STRING_URL_RECEIVING,
                                    STRING_URL_RECEIVED,
                                    STRING_URL_READING};

// FNV-1a of the address: the name of its entry's folder.
std::string EntryFolderName(const std::string& canonical) {
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : canonical) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The address's last path segment, decoded, as a file name; "index" when it cannot be one.
std::string EntryFileName(const CurlApi& curl, const std::string& canonical) {
    CurlUrl url(curl.url());
    char* path = nullptr;
    std::string name;
    if (url && curl.url_set(url.get(), CURLUPART_URL, canonical.c_str(), 0) == CURLUE_OK &&
        curl.url_get(url.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK) {
        const std::string decoded(path);
        curl.free(path);
        // The path is split after decoding, so an encoded slash cannot stay in the name: /a%2Fb
        // gives b. Without a slash, npos + 1 wraps to 0 and the whole path is taken.
        name = decoded.substr(decoded.rfind('/') + 1);
    }
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
        return "index";
    return name;
}

} // namespace

// What one fetch shares between FetchUrl, Run and the write callback, which gets it as its context
// pointer. The struct does not close its descriptor; FetchUrl does.
struct CInetRequestTable::Transfer {
    std::string canonical;
    std::string host;
    CCharString displayName;
    CurlEasy easy;
    int file = -1;
    uint64_t bytes = 0;
    bool writeFailed = false;
    int phase = PHASE_NONE;
    CURLcode result = CURLE_OK;
};

namespace {

// libcurl's write callback. write may take only part of a block, so the loop goes on with the
// rest. Returning 0 for a block that holds bytes makes libcurl end the transfer with
// CURLE_WRITE_ERROR.
size_t WriteToFile(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<CInetRequestTable::Transfer*>(context);
    size_t left = size * count;
    while (left > 0) {
        const ssize_t written = write(transfer->file, data, left);
        if (written <= 0) {
            transfer->writeFailed = true;
            return 0;
        }
        data += written;
        left -= static_cast<size_t>(written);
        transfer->bytes += static_cast<uint64_t>(written);
    }
    return size * count;
}

} // namespace

CInetRequestTable::CInetRequestTable(StatusTextCallback statusText, AbortCheckCallback abortCheck,
                                     const CCharString& cacheFolder, const CResourceModule* resources)
    : m_statusText(statusText), m_abortCheck(abortCheck), m_cacheFolder(cacheFolder), m_resources(resources) {
    if (m_cacheFolder.Right(1) != "/")
        m_cacheFolder += "/";
}

CInetRequestTable::~CInetRequestTable() {
    // A multi handle exists only once libcurl has started.
    if (m_multi)
        StartCurl()->multi_cleanup(static_cast<CURLM*>(m_multi));
}

CCharString CInetRequestTable::DefaultCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (cache && *cache == '/')
        folder = cache;
    else if (const char* home = std::getenv("HOME"))
        folder = std::string(home) + "/.cache";
    else
        folder = "/tmp";
    return CCharString((folder + "/tesvik/url/").c_str());
}

// Lets libcurl parse the address and write it out again, so that FetchUrl and ReleaseUrl use the
// same key. Without libcurl, or for an address it rejects, the answer is empty.
std::string CInetRequestTable::Canonical(const CPathName& url) {
    const CurlApi* curl = StartCurl();
    if (!curl)
        return std::string();
    CurlUrl parsed(curl->url());
    char* text = nullptr;
    if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, url.GetText().GetString(), 0) != CURLUE_OK ||
        curl->url_get(parsed.get(), CURLUPART_URL, &text, 0) != CURLUE_OK)
        return std::string();
    std::string canonical(text);
    curl->free(text);
    return canonical;
}

void CInetRequestTable::ShowText(const CCharString* text) const {
    if (m_statusText)
        m_statusText(text);
}

// Going from PHASE_RESOLVING to PHASE_CONNECTING shows texts 2 and 3. A phase at or below the one
// shown adds nothing, except that PHASE_READING renews its byte count at every call.
void CInetRequestTable::ShowPhase(Transfer& transfer, int phase) {
    // Every phase passed since the last step has its text shown, the last one staying.
    while (transfer.phase < phase) {
        ++transfer.phase;
        const CCharString text =
            transfer.phase == PHASE_READING
                ? FormatResString(m_resources, kPhaseTexts[transfer.phase], transfer.displayName.GetString(),
                                  static_cast<unsigned long long>(transfer.bytes))
                : FormatResString(m_resources, kPhaseTexts[transfer.phase], transfer.host.c_str());
        if (!text.IsEmpty())
            ShowText(&text);
    }
    if (phase == PHASE_READING) {
        const CCharString text = FormatResString(m_resources, STRING_URL_READING, transfer.displayName.GetString(),
                                                 static_cast<unsigned long long>(transfer.bytes));
        if (!text.IsEmpty())
            ShowText(&text);
    }
}

// Drives one transfer to its end on the calling thread. True only when libcurl reports success, no
// write failed and the user did not stop it; transfer.result keeps libcurl's code for FetchUrl.
bool CInetRequestTable::Run(const CurlApi& curl, Transfer& transfer) {
    auto* multi = static_cast<CURLM*>(m_multi);
    CURL* easy = transfer.easy.get();
    if (curl.multi_add_handle(multi, easy) != CURLM_OK)
        return false;
    bool done = false;
    bool stopped = false;
    while (!done) {
        int running = 0;
        curl.multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                // Copied at once, because the message does not outlive multi_remove_handle.
                transfer.result = message->data.result;
                done = true;
            }
        if (done)
            break;
        // libcurl leaves each of these times at 0 until the transfer gets that far, so the latest
        // one that is set decides. With the name resolved but no connection yet, the phase is
        // PHASE_CONNECTING, and ShowPhase shows PHASE_RESOLVED on the way.
        curl_off_t resolved = 0, connected = 0, ready = 0, started = 0;
        curl.easy_getinfo(easy, CURLINFO_NAMELOOKUP_TIME_T, &resolved);
        curl.easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
        curl.easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &ready);
        curl.easy_getinfo(easy, CURLINFO_STARTTRANSFER_TIME_T, &started);
        int phase = PHASE_RESOLVING;
        if (transfer.bytes > 0)
            phase = PHASE_READING;
        else if (started > 0)
            phase = PHASE_RECEIVED;
        else if (ready > 0)
            phase = PHASE_SENT;
        else if (connected > 0)
            phase = PHASE_CONNECTED;
        else if (resolved > 0)
            phase = PHASE_CONNECTING;
        ShowPhase(transfer, phase);
        if (m_abortCheck && m_abortCheck()) {
            stopped = true;
            break;
        }
        curl.multi_poll(multi, nullptr, 0, kWaitMs, nullptr);
    }
    // The easy handle must leave the multi handle before FetchUrl cleans it up; the multi handle
    // stays for the next fetch.
    curl.multi_remove_handle(multi, easy);
    // A stop brings no message from libcurl, so its code is set by hand for GetLastValue.
    if (stopped)
        transfer.result = CURLE_ABORTED_BY_CALLBACK;
    else if (transfer.result == CURLE_OK) {
        // Shown for any transfer that ended well, whatever its HTTP status, which FetchUrl looks
        // at afterwards.
        const CCharString text = FormatResString(m_resources, STRING_URL_COMPLETE, transfer.host.c_str());
        if (!text.IsEmpty())
            ShowText(&text);
    }
    return !stopped && transfer.result == CURLE_OK && !transfer.writeFailed;
}

bool CInetRequestTable::FetchUrl(const CPathName& url, CCharString& localName) {
    localName.Empty();
    // Stays 0 when the fetch fails outside the transfer, for instance on another scheme or when
    // the temporary file cannot be made.
    m_lastValue = 0;
    const CurlApi* curl = StartCurl();
    if (!curl)
        return false;
    if (!m_multi)
        m_multi = curl->multi_init();
    Transfer transfer;
    transfer.canonical = Canonical(url);
    const std::string scheme = CurlSchemeOf(transfer.canonical.c_str());
    if (!m_multi || transfer.canonical.empty() || (scheme != "http" && scheme != "https" && scheme != "ftp"))
        return false;
    {
        CurlUrl parsed(curl->url());
        char* host = nullptr;
        if (parsed && curl->url_set(parsed.get(), CURLUPART_URL, transfer.canonical.c_str(), 0) == CURLUE_OK &&
            curl->url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            transfer.host = host;
            curl->free(host);
        }
    }
    const std::string fileName = EntryFileName(*curl, transfer.canonical);
    transfer.displayName = CCharString(fileName.c_str());
    const std::filesystem::path folder =
        std::filesystem::path(m_cacheFolder.GetString()) / EntryFolderName(transfer.canonical);
    std::error_code error;
    // A failure here shows at mkostemp, which cannot create its file in a missing folder.
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(m_cacheFolder.GetString(), std::filesystem::perms::owner_all, error);
    const std::filesystem::path entry = folder / fileName;
    // Lies in the entry's own folder, so that the later rename stays within one file system and
    // replaces the entry in one step. mkostemp writes the chosen name over the X's, hence the
    // non-const string.
    std::string partial = (folder / ".partXXXXXX").string();
    transfer.file = mkostemp(partial.data(), O_CLOEXEC);
    if (transfer.file < 0)
        return false;
    transfer.easy.reset(curl->easy_init());
    CURL* easy = transfer.easy.get();
    bool fetched = false;
    if (easy) {
        curl->easy_setopt(easy, CURLOPT_URL, transfer.canonical.c_str());
        SetTransferDefaults(*curl, easy, "http,https,ftp", kTimeoutSeconds);
        curl->easy_setopt(easy, CURLOPT_USERAGENT, kAgent);
        // A transfer that moves less than a byte a second for the time-out has stalled.
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
        curl->easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        // libcurl keeps only a pointer to this list, so it is freed after the easy handle is gone.
        curl_slist* headers = curl->slist_append(nullptr, "Cache-Control: no-cache");
        headers = curl->slist_append(headers, "Pragma: no-cache");
        curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl->easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        fetched = Run(*curl, transfer);
        long status = 0;
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // A transfer that ended well can still carry an answer such as 404. FTP reply codes follow
        // other numbers and are not compared.
        if (fetched && scheme != "ftp" && status != 200) {
            fetched = false;
            m_lastValue = LAST_HTTP_STATUS;
        } else if (!fetched) {
            // CURLE_WRITE_ERROR is also the answer when the fetch failed without a code from
            // libcurl, as when the handle could not be added.
            m_lastValue = transfer.result != CURLE_OK ? static_cast<int>(transfer.result) : CURLE_WRITE_ERROR;
        }
        transfer.easy.reset();
        curl->slist_free_all(headers);
    }
    // close stands first so that it runs after a failed transfer too; its own failure also fails
    // the fetch.
    fetched = close(transfer.file) == 0 && fetched;
    // Only a whole answer replaces the entry; a reader of the old one keeps its bytes.
    if (fetched)
        fetched = std::rename(partial.c_str(), entry.c_str()) == 0;
    if (!fetched)
        unlink(partial.c_str());
    ShowText(nullptr);
    if (!fetched)
        return false;
    localName = CCharString(entry.c_str());
    // A missing key starts at 0. Each successful fetch adds one, so an address fetched twice needs
    // two releases.
    ++m_locks[transfer.canonical];
    return true;
}

bool CInetRequestTable::ReleaseUrl(const CPathName& url) {
    // Nothing fetched, nothing locked: libcurl is not loaded for the answer.
    if (m_locks.empty())
        return false;
    const auto lock = m_locks.find(Canonical(url));
    if (lock == m_locks.end())
        return false;
    // A count that reaches 0 is removed, which keeps the test for an empty map above meaningful.
    // The cached file itself stays on disk.
    if (--lock->second == 0)
        m_locks.erase(lock);
    return true;
}

namespace {

bool InetFetchHook(const CPathName& url, CCharString& localName) {
    localName.Empty();
    return g_InetRequests && g_InetRequests->FetchUrl(url, localName);
}

void InetReleaseHook(const CPathName& url) {
    if (g_InetRequests)
        g_InetRequests->ReleaseUrl(url);
}

} // namespace

// The hook functions read g_InetRequests at each call, so the table may be made after this. While
// it is null, a fetch answers false with an empty name.
void InstallUrlHook(UrlFileHook& hook) {
    hook.fetch = InetFetchHook;
    hook.release = InetReleaseHook;
}

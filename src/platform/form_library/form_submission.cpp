/*
 * Sends one set of form fields to a web server through libcurl and keeps the reply. The
 * constructor checks the method and address and starts libcurl; fields then collect in order until
 * the first Answer, which sends them once. Failures go through Fail, which sets status and text
 * together, and a status other than OK before that first Answer prevents the sending. During the
 * transfer Receive gathers the reply under the size limit, and Send clears it again when the
 * transfer fails or the server answers with an error.
 */
#include "form_submission.h"

#include "platform/curl_setup/curl_setup.h"
#include "storage/form_library_api.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// The loop ends with the shorter text, and the last comparison holds only when both ended there,
// so "get" equals "GET" but not "GETS". The casts are needed because toupper is undefined for
// negative char values.
bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}

// What Receive needs for one transfer. `tooLarge` tells a stop for size from other write failures,
// since libcurl reports both as CURLE_WRITE_ERROR.
struct Reception {
    std::string* reply;
    size_t limit;
    bool tooLarge = false;
};

// Called by libcurl for each piece of the reply. Taking fewer bytes than offered makes libcurl
// abort the transfer: with a limit of 100 and 90 bytes held, a piece of 10 is kept and one of 11
// ends it.
size_t Receive(char* data, size_t size, size_t count, void* context) {
    auto* reception = static_cast<Reception*>(context);
    const size_t bytes = size * count;
    if (reception->reply->size() + bytes > reception->limit) {
        reception->tooLarge = true;
        return 0;
    }
    reception->reply->append(data, bytes);
    return bytes;
}

int32_t StatusOf(CURLcode code) {
    switch (code) {
    case CURLE_URL_MALFORMAT:
        return FORM_STATUS_BAD_REQUEST;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return FORM_STATUS_REFUSED_ADDRESS;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return FORM_STATUS_NO_HOST;
    case CURLE_COULDNT_CONNECT:
        return FORM_STATUS_NO_CONNECTION;
    case CURLE_OPERATION_TIMEDOUT:
        return FORM_STATUS_TIMED_OUT;
    case CURLE_FILESIZE_EXCEEDED:
        return FORM_STATUS_TOO_LARGE;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    // A stop for size does not get this far, as Send looks at `tooLarge` first.
    case CURLE_WRITE_ERROR:
        return FORM_STATUS_TRANSFER;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
        return FORM_STATUS_SECURE;
    default:
        return FORM_STATUS_OTHER;
    }
}

// The address with the fields added to its query, before any fragment.
std::string WithQuery(const std::string& action, const std::string& fields) {
    // The address "/a?x=1#top" with the fields "n=2" becomes "/a?x=1&n=2#top": the fragment is cut
    // off, the fields are joined to the query and the fragment is put back.
    if (fields.empty())
        return action;
    // Without a fragment this is npos, and the substr below takes the whole address.
    const size_t fragment = action.find('#');
    std::string address = action.substr(0, fragment);
    const size_t query = address.find('?');
    if (query == std::string::npos)
        address += '?';
    else if (query + 1 < address.size() && address.back() != '&')
        address += '&';
    address += fields;
    if (fragment != std::string::npos)
        address += action.substr(fragment);
    return address;
}

} // namespace

FormLimits ParseFormOptions(const char* options) {
    FormLimits limits;
    std::istringstream words(options ? options : "");
    std::string word;
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = word.substr(0, equals);
        // Text that is not a number gives 0 and is skipped below like a negative value, so the
        // limit keeps its earlier value. "timeout=900" gives 600, "timeout=0" leaves 60, and of
        // two timeouts the later one counts.
        const long long number = std::atoll(word.c_str() + equals + 1);
        if (number <= 0)
            continue;
        if (name == "timeout")
            limits.seconds = static_cast<long>(std::min<long long>(number, FormLimits::MAX_SECONDS));
        else if (name == "max-reply")
            limits.maxReply = static_cast<size_t>(std::min<long long>(number, FormLimits::MAX_REPLY));
    }
    return limits;
}

FormSubmission::FormSubmission(const char* method, const char* action, const FormLimits& limits)
    : m_action(action ? action : ""), m_limits(limits) {
    // The null tests stand first because EqualNoCase reads through its pointers.
    if (!method || !action || !*action || !(EqualNoCase(method, "GET") || EqualNoCase(method, "POST"))) {
        Fail(FORM_STATUS_BAD_REQUEST, "The form's method must be GET or POST and its action an address.");
        return;
    }
    m_post = EqualNoCase(method, "POST");
    const std::string scheme = CurlSchemeOf(action);
    // libcurl is started last, so an address that is refused anyway does not start it.
    if (scheme.empty())
        Fail(FORM_STATUS_BAD_REQUEST, "The form's action is not an address: " + m_action);
    else if (scheme != "http" && scheme != "https")
        Fail(FORM_STATUS_REFUSED_ADDRESS, "Forms are sent to http and https addresses only, not to " + m_action);
    else if (!StartCurl())
        Fail(FORM_STATUS_NOT_STARTED, "The transfer library could not be started.");
}

// The latest failure replaces the status and text of an earlier one.
void FormSubmission::Fail(int32_t status, std::string text) {
    m_status = status;
    m_error = std::move(text);
}

void FormSubmission::AddField(const char* name, const char* value) {
    // Answer sets `m_sent` even when nothing could be sent, so a field added after it is misuse in
    // either case. The reply already kept stays as it is.
    if (m_sent) {
        Fail(FORM_STATUS_MISUSED, "A field was added after the form was sent.");
        return;
    }
    m_fields.emplace_back(name ? name : "", value ? value : "");
}

// Builds the text that serves as the POST body or the GET query. Escaping names and values leaves
// only the separators as plain '&' and '=': the field "a b" with the value "1&2" becomes
// "a%20b=1%262".
std::string FormSubmission::EncodedFields(const CurlApi& curl) const {
    std::string encoded;
    for (const auto& [name, value] : m_fields) {
        // For a length of 0 libcurl measures the text itself, which still works for an empty
        // string because data() ends in a null character.
        char* escapedName = curl.easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* escapedValue = curl.easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        // Each field adds at least its '=', so the text is empty only before the first field, even
        // when that field's name and value are empty.
        if (!encoded.empty())
            encoded += '&';
        encoded += escapedName ? escapedName : "";
        encoded += '=';
        encoded += escapedValue ? escapedValue : "";
        // Memory that libcurl allocated has to go back through its own free function, which
        // accepts null.
        curl.free(escapedName);
        curl.free(escapedValue);
    }
    return encoded;
}

// A failed submission is not tried again: later calls return the same empty reply, and another
// attempt needs a new submission.
const std::string& FormSubmission::Answer() {
    if (!m_sent && m_status == FORM_STATUS_OK)
        Send();
    m_sent = true;
    return m_reply;
}

void FormSubmission::Send() {
    // A submission is sent only when libcurl started.
    const CurlApi& curl = *StartCurl();
    CurlEasy easy(curl.easy_init());
    if (!easy) {
        Fail(FORM_STATUS_NOT_STARTED, "The transfer library could not be started.");
        return;
    }
    const std::string fields = EncodedFields(curl);
    const std::string address = m_post ? m_action : WithQuery(m_action, fields);
    // libcurl keeps pointers to this and to `detail`, so both have to outlive the transfer below.
    Reception reception{&m_reply, m_limits.maxReply};
    char detail[CURL_ERROR_SIZE] = "";
    CURL* handle = easy.get();
    curl.easy_setopt(handle, CURLOPT_URL, address.c_str());
    // Passes the shorter of the two times: a limit of 5 seconds passes 5, the default of 60 passes
    // 15.
    SetTransferDefaults(curl, handle, "http,https", std::min<long>(m_limits.seconds, FormLimits::CONNECT_SECONDS));
    curl.easy_setopt(handle, CURLOPT_TIMEOUT, m_limits.seconds);
    // Lets libcurl refuse a reply whose announced length is too large; Receive counts the bytes
    // because a server need not announce one.
    curl.easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.maxReply));
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, Receive);
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, &reception);
    curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    if (m_post) {
        // The size goes first, because libcurl uses it to decide how many bytes the next option
        // copies. Setting the fields also makes the request a POST.
        curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(fields.size()));
        curl.easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, fields.c_str());
    } else {
        curl.easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    const CURLcode code = curl.easy_perform(handle);
    if (code != CURLE_OK) {
        // Part of the reply may have arrived before the failure; it must not pass for an answer.
        m_reply.clear();
        if (reception.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            Fail(FORM_STATUS_TOO_LARGE,
                 "The server's reply is larger than " + std::to_string(m_limits.maxReply) + " bytes.");
        else
            Fail(StatusOf(code), *detail ? detail : curl.easy_strerror(code));
        return;
    }
    // By default libcurl counts an error page as a successful transfer, so the HTTP status is
    // checked separately: 404 drops the page and fails, 200 keeps the reply.
    long answered = 0;
    curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answered);
    if (answered >= 400) {
        m_reply.clear();
        Fail(FORM_STATUS_HTTP_ERROR, "The server answered with HTTP status " + std::to_string(answered) + ".");
    }
}

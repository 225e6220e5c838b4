#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CurlApi;

// What a submission may take: the whole exchange's time and the reply's size. A document names the server, so
// neither is left open.
struct FormLimits {
    enum : long { DEFAULT_SECONDS = 60, MAX_SECONDS = 600, CONNECT_SECONDS = 15 };
    enum : size_t { DEFAULT_REPLY = 8u << 20, MAX_REPLY = 64u << 20 };
    long seconds = DEFAULT_SECONDS;
    size_t maxReply = DEFAULT_REPLY;
};

// The limits of an options text: blank-separated "timeout=seconds" and "max-reply=bytes", each kept within its
// ceiling; other words are ignored.
FormLimits ParseFormOptions(const char* options);

// One form submission over HTTP: the fields, URL-encoded, go in a POST body or in the query of a GET, to an http or
// https address only (redirects too); the reply is kept as the answer. Every failure leaves a status (1 to 12 of
// form_library_api.h) and a text.
class FormSubmission {
public:
    // A submission of the method to the action; Status() tells whether they can be used.
    FormSubmission(const char* method, const char* action, const FormLimits& limits);

    void AddField(const char* name, const char* value);
    // Sends the submission on the first call; the reply, empty on failure.
    const std::string& Answer();
    int32_t Status() const { return m_status; }
    const std::string& ErrorText() const { return m_error; }

private:
    void Fail(int32_t status, std::string text);
    void Send();
    std::string EncodedFields(const CurlApi& curl) const;

    bool m_post = false;
    std::string m_action;
    FormLimits m_limits;
    std::vector<std::pair<std::string, std::string>> m_fields;
    bool m_sent = false;
    std::string m_reply;
    int32_t m_status = 0;
    std::string m_error;
};

#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 for tests: a thread answers each connection's one request with the next scripted
// reply (200 with an empty body once the script has run out) and records what was asked.
class CHttpTestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Header lines, each ending in CRLF, added to the reply's own.
        std::string headers;
        // The reply waits this long first.
        int delayMilliseconds = 0;
        // Above 0: the body goes out sixteen bytes at a time with this pause between, until it is sent, the client
        // has gone or the server stops.
        int trickleMilliseconds = 0;
    };
    struct Request {
        std::string method;
        // The path with its query.
        std::string target;
        std::string contentType;
        std::string body;
    };

    CHttpTestServer();
    ~CHttpTestServer();
    CHttpTestServer(const CHttpTestServer&) = delete;
    CHttpTestServer& operator=(const CHttpTestServer&) = delete;

    bool IsListening() const { return m_socket >= 0; }
    int GetPort() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path) const;
    void Script(Reply reply);
    std::vector<Request> GetRequests();

    // A port of 127.0.0.1 on which nothing listens.
    static int ClosedPort();

private:
    void Serve();
    void Answer(int connection);

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::deque<Reply> m_script;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

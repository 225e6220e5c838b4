#include "support/http_test_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kPollMilliseconds = 20;

int ListenOnLoopback(int& port) {
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    if (listening < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listening, 8) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listening);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listening;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of a header line of the head, the name matched without case; empty when absent.
std::string HeaderValue(const std::string& head, const std::string& name) {
    const std::string lowered = Lower(head);
    const size_t at = lowered.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return std::string();
    size_t start = at + 3 + name.size();
    while (start < head.size() && head[start] == ' ')
        ++start;
    return head.substr(start, head.find("\r\n", start) - start);
}

bool SendAll(int connection, const std::string& data) {
    for (size_t sent = 0; sent < data.size();) {
        const ssize_t now = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (now <= 0)
            return false;
        sent += static_cast<size_t>(now);
    }
    return true;
}

} // namespace

CHttpTestServer::CHttpTestServer() {
    m_socket = ListenOnLoopback(m_port);
    if (m_socket >= 0)
        m_thread = std::thread([this] { Serve(); });
}

CHttpTestServer::~CHttpTestServer() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        close(m_socket);
}

std::string CHttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void CHttpTestServer::Script(Reply reply) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_script.push_back(std::move(reply));
}

std::vector<CHttpTestServer::Request> CHttpTestServer::GetRequests() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

int CHttpTestServer::ClosedPort() {
    int port = 0;
    const int listening = ListenOnLoopback(port);
    if (listening >= 0)
        close(listening);
    return port;
}

void CHttpTestServer::Serve() {
    while (!m_stop) {
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, kPollMilliseconds) <= 0)
            continue;
        const int connection = accept(m_socket, nullptr, nullptr);
        if (connection < 0)
            continue;
        Answer(connection);
        close(connection);
    }
}

void CHttpTestServer::Answer(int connection) {
    std::string received;
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    char chunk[4096];
    // The head, then as much body as it announces.
    while (!m_stop) {
        if (headEnd == std::string::npos) {
            headEnd = received.find("\r\n\r\n");
            if (headEnd != std::string::npos)
                wanted = headEnd + 4 +
                         std::strtoul(HeaderValue(received.substr(0, headEnd), "content-length").c_str(), nullptr, 10);
        }
        if (headEnd != std::string::npos && received.size() >= wanted)
            break;
        pollfd waiting{connection, POLLIN, 0};
        if (poll(&waiting, 1, kPollMilliseconds) <= 0)
            continue;
        const ssize_t now = recv(connection, chunk, sizeof chunk, 0);
        if (now <= 0)
            return;
        received.append(chunk, static_cast<size_t>(now));
    }
    if (headEnd == std::string::npos)
        return;
    const std::string head = received.substr(0, headEnd);
    Request request;
    const size_t firstSpace = head.find(' ');
    const size_t secondSpace = head.find(' ', firstSpace + 1);
    request.method = head.substr(0, firstSpace);
    request.target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.contentType = HeaderValue(head, "content-type");
    request.body = received.substr(headEnd + 4);
    Reply reply;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_requests.push_back(request);
        if (!m_script.empty()) {
            reply = std::move(m_script.front());
            m_script.pop_front();
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMilliseconds);
    while (!m_stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    const std::string replyHead = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\nContent-Length: " +
                                  std::to_string(reply.body.size()) + "\r\nConnection: close\r\n" + reply.headers +
                                  "\r\n";
    if (reply.trickleMilliseconds <= 0) {
        SendAll(connection, replyHead + reply.body);
        return;
    }
    if (!SendAll(connection, replyHead))
        return;
    constexpr size_t kTrickle = 16;
    for (size_t sent = 0; sent < reply.body.size() && !m_stop; sent += kTrickle) {
        if (!SendAll(connection, reply.body.substr(sent, kTrickle)))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.trickleMilliseconds));
    }
}

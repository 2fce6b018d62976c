/*
 * Listens on a thread of its own and gives each accepted connection a further thread, which reads
 * the request, records it, asks the handler for a reply and acts on it. One mutex guards both the
 * handler and the recorded exchanges. The handler runs with that mutex held, so it must not call
 * exchanges() or setHandler(). Loops poll briefly and look at the stop flag in between, which lets
 * the destructor end even a hung connection.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the services' tests. Each connection reads one
// request and does what the test's handler says: answer, hang (say nothing until the server
// stops), send bytes that are not HTTP, or close after half an answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// All three fields stay empty when the peer closes before the header section is complete.
struct HttpExchange {
    std::string method, path, body;
};

// Status, body and headers count only for Answer; the other kinds leave them zero or empty.
struct HttpReply {
    enum class Kind { Answer, Hang, Garbage, CloseEarly } kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    static HttpReply answer(int status, std::string body, std::vector<std::string> headers = {}) {
        return {Kind::Answer, status, std::move(body), std::move(headers)};
    }
    static HttpReply hang() { return {Kind::Hang, 0, {}, {}}; }
    static HttpReply garbage() { return {Kind::Garbage, 0, {}, {}}; }
    static HttpReply closeEarly() { return {Kind::CloseEarly, 0, {}, {}}; }
};

class LocalHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below, so parallel
        // test runs do not collide.
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, since serve() uses the listener at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        // The flag must be set before the join, or serve() would never return. The listener is
        // closed only after the join, when no thread polls it.
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Returns a copy made under the lock, so a test can go through it while connections still add
    // entries.
    std::vector<HttpExchange> exchanges() const {
        std::lock_guard lock(mutex_);
        return exchanges_;
    }
    void setHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

private:
    bool waitReadable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        // A timeout or an error gives false. A peer that hung up counts as readable, and recv then
        // returns 0.
        return ::poll(&p, 1, ms) > 0;
    }

    void serve() {
        std::vector<std::thread> connections;
        while (!stopping_) {
            if (!waitReadable(listener_, 20)) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            connections.emplace_back([this, fd] { handle(fd); });
        }
        // Each handler thread uses this object, so all are joined before serve() ends.
        for (auto& c : connections) c.join();
    }

    static size_t contentLength(const std::string& head) {
        for (const char* name : {"Content-Length:", "content-length:"}) {
            const size_t at = head.find(name);
            // stoul skips the leading space and stops at the line end: "Content-Length: 12" gives
            // 12. Without the header the length is 0 and the request ends with its head.
            if (at != std::string::npos) return std::stoul(head.substr(at + std::string(name).size()));
        }
        return 0;
    }

    void handle(int fd) {
        std::string data;
        char chunk[4096];
        size_t headEnd = std::string::npos;
        while (!stopping_) {
            // The 4 is the blank-line separator: a 60-byte head announcing 12 bytes is complete at
            // 76.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + contentLength(data.substr(0, headEnd))) break;
            if (!waitReadable(fd, 20)) continue;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            data.append(chunk, static_cast<size_t>(n));
            if (headEnd == std::string::npos) headEnd = data.find("\r\n\r\n");
        }
        HttpExchange exchange;
        if (headEnd != std::string::npos) {
            const std::string line = data.substr(0, data.find("\r\n"));
            // For "POST /v1 HTTP/1.1" the spaces are at 4 and 8, so the path is the 3 characters
            // from 5.
            const size_t sp1 = line.find(' '), sp2 = line.find(' ', sp1 + 1);
            exchange.method = line.substr(0, sp1);
            exchange.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
            exchange.body = data.substr(headEnd + 4);
        }
        HttpReply reply;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the handler runs, so the handler's own request is already in the
            // list.
            exchanges_.push_back(exchange);
            reply = handler_(exchange);
        }
        std::string out;
        switch (reply.kind) {
            case HttpReply::Kind::Hang:
                while (!stopping_) waitReadable(fd, 20);
                break;
            case HttpReply::Kind::Garbage:
                out = "\x01\x02 this is not HTTP at all \xff\xfe\r\n\r\n{";
                break;
            case HttpReply::Kind::CloseEarly:
                // Announces 500 bytes and sends far fewer, so the close below cuts the body short.
                out = "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{\"free_resp";
                break;
            case HttpReply::Kind::Answer: {
                out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                      std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
                for (const auto& h : reply.headers) out += h + "\r\n";
                out += "\r\n" + reply.body;
                break;
            }
        }
        // MSG_NOSIGNAL turns a client that has already gone into an error result; otherwise
        // SIGPIPE could end the test process.
        if (!out.empty()) ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
        ::close(fd);
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<HttpExchange> exchanges_;
};

}  // namespace test

/*
 * Serves canned HTTP replies to tests from a background thread on a loopback port chosen by the
 * system. The constructor binds, listens and starts the thread; serve() accepts connections and
 * answer() reads one request, records its path, asks the handler and writes the reply. The handler
 * runs on the server thread, so what it shares with the test needs its own protection. The list of
 * requests is guarded by a mutex, and an atomic flag ends the loops.
 */
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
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

namespace hw::test {

// What the loopback server sends for one request.
struct LoopbackReply {
    std::string status = "200 OK";
    std::string body;
    std::vector<std::string> headers;  // extra header lines ("Content-Type: ...")
    // When false, the client learns where the body ends just from the connection closing.
    bool content_length = true;
    // Holds the connection without a word until the client gives up or the server stops.
    bool hold = false;
};

// A tiny HTTP server on 127.0.0.1 that answers one connection at a time through its handler
// (given the request's path and query) and stops by itself when the test ends.
class LoopbackServer {
public:
    using Handler = std::function<LoopbackReply(const std::string& path)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port stays 0, so the system picks a free port and tests running side by side do not
        // collide; getsockname then tells which one.
        socklen_t len = sizeof addr;
        if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(listen_fd_, 8) != 0 ||
            ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            // ADD_FAILURE, since gtest's fatal assertions cannot be used in a constructor. No
            // thread is started and port() stays 0.
            ADD_FAILURE() << "no loopback socket";
            return;
        }
        port_ = ntohs(addr.sin_port);
        // Started last, when all members are constructed and port_ is set, because serve() uses
        // them at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        // Joined before the socket is closed, so the thread never polls a closed descriptor. It is
        // not joinable when the constructor gave up early.
        if (thread_.joinable()) thread_.join();
        ::close(listen_fd_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The paths asked for so far, in order.
    std::vector<std::string> requests() const {
        // The server thread may be appending, so a copy is returned under the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // A loopback port that nothing listens on (connections to it are refused).
    static int closed_port() {
        // Binding to port 0 reserves a free port; it is never listened on, and closing the socket
        // gives it back.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    bool wait_readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    void serve() {
        while (!stop_) {
            // Waits at most 20 ms at a time, so stop_ is noticed soon even when no client
            // connects.
            if (!wait_readable(listen_fd_, 20)) continue;
            int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            answer(fd);
            ::close(fd);
        }
    }

    void answer(int fd) {
        std::string request;
        char buf[1024];
        // The request may arrive in pieces, so reading goes on until the blank line that ends the
        // headers, or until two seconds pass without data.
        while (request.find("\r\n\r\n") == std::string::npos && wait_readable(fd, 2000)) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // For "GET /a?b HTTP/1.1" start is 4 and the next space is at 8, giving "/a?b". Without a
        // space, npos + 1 wraps to 0 and the whole text is taken.
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(path);
        }
        const LoopbackReply reply = handler_(path);
        if (reply.hold) {
            while (!stop_) {
                // Anything the client still sends is read and dropped; a result of 0 or less means
                // it has hung up.
                if (wait_readable(fd, 20) && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
            }
            return;
        }
        std::string head = "HTTP/1.1 " + reply.status + "\r\nConnection: close\r\n";
        for (const std::string& h : reply.headers) head += h + "\r\n";
        if (reply.content_length)
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        send_all(fd, head + "\r\n");
        send_all(fd, reply.body);
    }

    static void send_all(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns writing to a closed connection into an error return instead of a
            // SIGPIPE that would end the test process. send may take just part of the bytes, hence
            // the loop.
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    Handler handler_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace hw::test

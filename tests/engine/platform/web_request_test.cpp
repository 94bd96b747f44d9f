#include "engine/platform/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace hw {
namespace {

using namespace std::chrono_literals;

// A tiny HTTP server on 127.0.0.1 that answers one connection at a time by path and stops by
// itself when the test ends.
class LoopbackServer {
public:
    LoopbackServer() {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(listen_fd_, 8) != 0 ||
            ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ADD_FAILURE() << "no loopback socket";
            return;
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listen_fd_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    bool wait_readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    void serve() {
        while (!stop_) {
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
        while (request.find("\r\n\r\n") == std::string::npos && wait_readable(fd, 2000)) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        if (path == "/ok?q=a%20b") {
            reply(fd, "200 OK", "hello", true);
        } else if (path == "/exact") {
            reply(fd, "200 OK", std::string(WebRequest::kDefaultMaxBytes, 'x'), true);
        } else if (path == "/big") {
            reply(fd, "200 OK", std::string(WebRequest::kDefaultMaxBytes + 1, 'x'), true);
        } else if (path == "/big-unannounced") {
            reply(fd, "200 OK", std::string(200000, 'x'), false);
        } else if (path == "/slow") {
            // Holds the connection until the client gives up or the test ends.
            for (int i = 0; i < 150 && !stop_; ++i) {
                if (wait_readable(fd, 20) && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
            }
        } else {
            reply(fd, "404 Not Found", "nothing here", true);
        }
    }

    static void reply(int fd, const std::string& status, const std::string& body, bool length) {
        std::string head = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
        if (length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        const std::string all = head + "\r\n" + body;
        size_t sent = 0;
        while (sent < all.size()) {
            ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Polls like the main loop does, once a "frame".
bool wait_done(const WebRequest& request) {
    for (auto until = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < until;) {
        if (request.done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(WebRequest, AnswersArriveByPolling) {
    LoopbackServer server;
    WebRequest ok(server.url("/ok?q=" + WebRequest::Escape("a b")));
    WebRequest missing(server.url("/nowhere"));
    ASSERT_TRUE(wait_done(ok));
    EXPECT_TRUE(ok.succeeded()) << ok.error();
    EXPECT_EQ(ok.status(), 200);
    EXPECT_EQ(ok.body(), "hello");

    ASSERT_TRUE(wait_done(missing));
    EXPECT_FALSE(missing.succeeded());
    EXPECT_EQ(missing.status(), 404);
    EXPECT_EQ(missing.error(), "HTTP status 404");
    EXPECT_EQ(missing.body(), "");
}

TEST(WebRequest, AnswersOverTheLimitAreRefused) {
    LoopbackServer server;
    WebRequest exact(server.url("/exact"));
    ASSERT_TRUE(wait_done(exact));
    EXPECT_TRUE(exact.succeeded()) << exact.error();
    EXPECT_EQ(exact.body().size(), WebRequest::kDefaultMaxBytes);

    for (const char* path : {"/big", "/big-unannounced"}) {
        WebRequest big(server.url(path));
        ASSERT_TRUE(wait_done(big)) << path;
        EXPECT_FALSE(big.succeeded()) << path;
        EXPECT_NE(big.error().find("larger than 65536 bytes"), std::string::npos) << big.error();
        EXPECT_EQ(big.body(), "") << path;
    }
}

TEST(WebRequest, ASilentServerTimesOut) {
    LoopbackServer server;
    WebRequest slow(server.url("/slow"), 200ms);
    EXPECT_FALSE(slow.done());
    EXPECT_EQ(slow.body(), "");
    ASSERT_TRUE(wait_done(slow));
    EXPECT_FALSE(slow.succeeded());
    EXPECT_NE(slow.error().find("timed out"), std::string::npos) << slow.error();
    EXPECT_EQ(slow.status(), 0);
}

TEST(WebRequest, AnAbandonedRequestStopsAtOnce) {
    LoopbackServer server;
    const auto start = std::chrono::steady_clock::now();
    {
        WebRequest slow(server.url("/slow"), 60s);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(WebRequest, OnlyWebProtocolsAreFetched) {
    for (const char* url : {"file:///etc/hostname", "gopher://127.0.0.1/", "not a url"}) {
        WebRequest request(url, 1s);
        ASSERT_TRUE(wait_done(request)) << url;
        EXPECT_FALSE(request.succeeded()) << url;
        EXPECT_FALSE(request.error().empty()) << url;
    }
}

TEST(WebRequest, EscapeKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(WebRequest::Escape("status,countryCode,region"), "status%2CcountryCode%2Cregion");
    EXPECT_EQ(WebRequest::Escape("a-b_c.d~e Z9&=/é"), "a-b_c.d~e%20Z9%26%3D%2F%C3%A9");
}

}  // namespace
}  // namespace hw

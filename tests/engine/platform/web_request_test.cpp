/*
 * Runs WebRequest against a LoopbackServer inside the test, which gets its replies from answer().
 * A request starts when it is constructed and goes on in the background, so the tests poll it
 * through wait_done before they check the outcome. Each server is declared before its requests and
 * is therefore destroyed after them.
 */
#include "engine/platform/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/loopback_server.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

using test::LoopbackReply;
using test::LoopbackServer;

// The path is compared with its query, so the first reply is given only if the blank was escaped
// as %20.
LoopbackReply answer(const std::string& path) {
    LoopbackReply r;
    if (path == "/ok?q=a%20b") {
        r.body = "hello";
        r.headers = {"Content-Type: text/plain; charset=utf-8"};
    } else if (path == "/exact") {
        // Exactly the limit here and one byte more for "/big", to pin the edge.
        r.body = std::string(WebRequest::kDefaultMaxBytes, 'x');
    } else if (path == "/big") {
        r.body = std::string(WebRequest::kDefaultMaxBytes + 1, 'x');
    } else if (path == "/big-unannounced") {
        r.body = std::string(200000, 'x');
        // With no length announced, the limit can only be noticed while the body comes in.
        r.content_length = false;
    } else if (path == "/slow") {
        r.hold = true;
    } else if (path == "/moved") {
        // The redirect has a body of its own, which tells a kept answer from a followed one.
        r.status = "302 Found";
        r.headers = {"Location: /ok?q=a%20b"};
        r.body = "moved";
    } else {
        r.status = "404 Not Found";
        r.body = "nothing here";
    }
    return r;
}

// Polls like the main loop does, once a "frame".
bool wait_done(const WebRequest& request) {
    // The 10 seconds turn a request that never ends into a failed test instead of a hang.
    for (auto until = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < until;) {
        if (request.done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(WebRequest, AnswersArriveByPolling) {
    LoopbackServer server(answer);
    WebRequest ok(server.url("/ok?q=" + WebRequest::Escape("a b")));
    WebRequest missing(server.url("/nowhere"));
    ASSERT_TRUE(wait_done(ok));
    EXPECT_TRUE(ok.succeeded()) << ok.error();
    EXPECT_EQ(ok.status(), 200);
    EXPECT_EQ(ok.body(), "hello");
    EXPECT_EQ(ok.content_type(), "text/plain; charset=utf-8");

    ASSERT_TRUE(wait_done(missing));
    EXPECT_FALSE(missing.succeeded());
    EXPECT_EQ(missing.status(), 404);
    EXPECT_EQ(missing.error(), "HTTP status 404");
    // The server did send "nothing here", but the body of a failed request reads as empty.
    EXPECT_EQ(missing.body(), "");
}

TEST(WebRequest, AnswersOverTheLimitAreRefused) {
    LoopbackServer server(answer);
    WebRequest exact(server.url("/exact"));
    ASSERT_TRUE(wait_done(exact));
    EXPECT_TRUE(exact.succeeded()) << exact.error();
    EXPECT_EQ(exact.body().size(), WebRequest::kDefaultMaxBytes);

    for (const char* path : {"/big", "/big-unannounced"}) {
        WebRequest big(server.url(path));
        ASSERT_TRUE(wait_done(big)) << path;
        EXPECT_FALSE(big.succeeded()) << path;
        EXPECT_NE(big.error().find("larger than 65536 bytes"), std::string::npos) << big.error();
        // Not even the part within the limit is handed out.
        EXPECT_EQ(big.body(), "") << path;
    }
}

TEST(WebRequest, ASilentServerTimesOut) {
    LoopbackServer server(answer);
    // The request's own time limit of 200 ms is far below the 10 s in wait_done, so it is the one
    // that ends the wait.
    WebRequest slow(server.url("/slow"), 200ms);
    EXPECT_FALSE(slow.done());
    EXPECT_EQ(slow.body(), "");
    ASSERT_TRUE(wait_done(slow));
    EXPECT_FALSE(slow.succeeded());
    EXPECT_NE(slow.error().find("timed out"), std::string::npos) << slow.error();
    // No status line ever arrived, so there is no code to report.
    EXPECT_EQ(slow.status(), 0);
}

TEST(WebRequest, AnAbandonedRequestStopsAtOnce) {
    LoopbackServer server(answer);
    const auto start = std::chrono::steady_clock::now();
    {
        WebRequest slow(server.url("/slow"), 60s);
        // Gives the request time to get under way. It is destroyed at the closing brace, and with
        // a 60 s limit the 2 s check passes only if destruction cancels it rather than waits.
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(WebRequest, RedirectsAreFollowedUnlessTurnedOff) {
    LoopbackServer server(answer);
    WebRequest followed(server.url("/moved"));
    ASSERT_TRUE(wait_done(followed));
    EXPECT_EQ(followed.status(), 200);
    EXPECT_EQ(followed.body(), "hello");

    // The last argument turns redirects off; the size limit is spelled out only to reach it. The
    // 302 then counts as a success.
    WebRequest kept(server.url("/moved"), 2s, WebRequest::kDefaultMaxBytes, false);
    ASSERT_TRUE(wait_done(kept));
    EXPECT_TRUE(kept.succeeded()) << kept.error();
    EXPECT_EQ(kept.status(), 302);
    EXPECT_EQ(kept.body(), "moved");
    // The followed request accounts for the first two entries, the kept one for the third.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/moved", "/ok?q=a%20b", "/moved"}));
}

TEST(WebRequest, OnlyWebProtocolsAreFetched) {
    // Refusals arrive like other failures: the request becomes done and carries an error, and the
    // constructor does not throw.
    for (const char* url : {"file:///etc/hostname", "gopher://127.0.0.1/", "not a url"}) {
        WebRequest request(url, 1s);
        ASSERT_TRUE(wait_done(request)) << url;
        EXPECT_FALSE(request.succeeded()) << url;
        EXPECT_FALSE(request.error().empty()) << url;
    }
}

// The test binary sets HW_LOOPBACK_ONLY: outside hosts are refused before any look-up.
TEST(WebRequest, OutsideHostsAreRefusedWhileLoopbackOnly) {
    // The last host only begins like a loopback address but is a name, so comparing the first
    // digits would not be enough. The second is a private address, which is still outside.
    for (const char* url :
         {"https://hoardwick.invalid/json/", "http://10.0.0.1/", "https://127.example/"}) {
        WebRequest request(url, 1s);
        ASSERT_TRUE(wait_done(request)) << url;
        EXPECT_NE(request.error().find("HW_LOOPBACK_ONLY"), std::string::npos) << url;
    }
}

TEST(WebRequest, EscapeKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(WebRequest::Escape("status,countryCode,region"), "status%2CcountryCode%2Cregion");
    // é is two bytes in UTF-8 and each is escaped by itself, giving %C3%A9. A blank becomes %20,
    // not a plus sign.
    EXPECT_EQ(WebRequest::Escape("a-b_c.d~e Z9&=/é"), "a-b_c.d~e%20Z9%26%3D%2F%C3%A9");
}

}  // namespace
}  // namespace hw

#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace hw {

// One HTTP(S) GET on a worker thread. Start it, then poll done() from the main thread (once a
// frame); the answer is readable once done() is true. A body larger than the limit, an HTTP
// status of 400 or more, a connection fault or the timeout all end it with an error. Redirects
// are followed (to web addresses only) unless turned off; then a redirect is the answer itself.
// Destroying the request abandons it at once.
class WebRequest {
public:
    static constexpr size_t kDefaultMaxBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    explicit WebRequest(std::string url, std::chrono::milliseconds timeout = kDefaultTimeout,
                        size_t max_bytes = kDefaultMaxBytes, bool follow_redirects = true);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool done() const;
    // Blocks until done() or until `limit` has passed; returns done().
    bool wait_for(std::chrono::milliseconds limit) const;
    // done() and no error.
    bool succeeded() const;
    // The HTTP status, 0 before done() or when no answer came.
    long status() const;
    // Empty before done().
    const std::string& body() const;
    // Empty before done() and on success.
    const std::string& error() const;
    // The answer's Content-Type header, empty before done() or when it had none.
    const std::string& content_type() const;

    // Percent-encodes everything but unreserved characters, for query values.
    static std::string Escape(std::string_view text);

private:
    struct Transfer;

    std::string url_;
    std::unique_ptr<Transfer> transfer_;
    std::thread worker_;
};

}  // namespace hw

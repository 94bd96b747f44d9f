#include "engine/platform/web_request.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace hw {
namespace {

const std::string kEmpty;

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Tests and CI set HW_LOOPBACK_ONLY so that no run of theirs ever reaches past this machine.
bool outside_addresses_allowed() {
    const char* v = std::getenv("HW_LOOPBACK_ONLY");
    return !v || !*v || std::string_view(v) == "0";
}

bool is_loopback_address(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    char* host = nullptr;
    bool loopback = false;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        const std::string_view h(host);
        const bool ipv4 = h.find_first_not_of("0123456789.") == std::string_view::npos;
        loopback = h == "localhost" || h == "[::1]" || (ipv4 && h.starts_with("127."));
    }
    curl_free(host);
    curl_url_cleanup(u);
    return loopback;
}

}  // namespace

struct WebRequest::Transfer {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    size_t max_bytes = 0;
    bool too_large = false;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    long status = 0;
    std::string body;
    std::string error;
    std::string content_type;
    char curl_error[CURL_ERROR_SIZE] = {};

    static size_t on_data(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->body.size() + n > t->max_bytes) {
            t->too_large = true;
            return 0;  // makes curl stop with a write error
        }
        t->body.append(data, n);
        return n;
    }

    void run() {
        int running = 1;
        while (running && !cancel.load()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        CURLcode result = CURLE_ABORTED_BY_CALLBACK;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) result = msg->data.result;
        }
        finish(result);
        done.store(true, std::memory_order_release);
    }

    void finish(CURLcode result) {
        if (cancel.load()) {
            error = "Cancelled";
        } else if (too_large || result == CURLE_FILESIZE_EXCEEDED) {
            error = "The answer is larger than " + std::to_string(max_bytes) + " bytes";
        } else if (result != CURLE_OK) {
            error = curl_error[0] ? curl_error : curl_easy_strerror(result);
        } else {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 400) error = "HTTP status " + std::to_string(status);
            const char* type = nullptr;
            if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
                content_type = type;
        }
        if (!error.empty()) body.clear();
    }
};

WebRequest::WebRequest(std::string url, std::chrono::milliseconds timeout, size_t max_bytes,
                       bool follow_redirects)
    : url_(std::move(url)), transfer_(std::make_unique<Transfer>()) {
    init_curl_once();
    Transfer& t = *transfer_;
    t.max_bytes = max_bytes;
    t.easy = curl_easy_init();
    t.multi = curl_multi_init();
    if (!t.easy || !t.multi) {
        t.error = "Could not start a web request";
        t.done.store(true);
        return;
    }
    if (!outside_addresses_allowed() && !is_loopback_address(url_)) {
        t.error = "Only loopback addresses may be asked while HW_LOOPBACK_ONLY is set";
        t.done.store(true);
        return;
    }
    curl_easy_setopt(t.easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, follow_redirects ? 1L : 0L);
    curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Hoardwick/" HW_VERSION);
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.curl_error);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Transfer::on_data);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_multi_add_handle(t.multi, t.easy);
    worker_ = std::thread([&t] { t.run(); });
}

WebRequest::~WebRequest() {
    Transfer& t = *transfer_;
    if (worker_.joinable()) {
        t.cancel.store(true);
        curl_multi_wakeup(t.multi);
        worker_.join();
    }
    if (t.multi && t.easy) curl_multi_remove_handle(t.multi, t.easy);
    if (t.easy) curl_easy_cleanup(t.easy);
    if (t.multi) curl_multi_cleanup(t.multi);
}

bool WebRequest::done() const {
    return transfer_->done.load(std::memory_order_acquire);
}

bool WebRequest::succeeded() const {
    return done() && transfer_->error.empty();
}

long WebRequest::status() const {
    return done() ? transfer_->status : 0;
}

const std::string& WebRequest::body() const {
    return done() ? transfer_->body : kEmpty;
}

const std::string& WebRequest::error() const {
    return done() ? transfer_->error : kEmpty;
}

const std::string& WebRequest::content_type() const {
    return done() ? transfer_->content_type : kEmpty;
}

std::string WebRequest::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

}  // namespace hw

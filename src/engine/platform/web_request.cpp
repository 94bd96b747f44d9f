/*
 * Makes one HTTP GET per object on a thread of its own, through a libcurl loaded at run time. The
 * constructor fills a Transfer and starts the worker, which sets the transfer up, drives it, sorts
 * out the result and then raises done. Until that moment the result fields belong to the worker,
 * so the accessors test done first and give empty values before it. The destructor raises cancel,
 * wakes the worker, joins it and only then frees the curl handles. All requests share one table of
 * curl functions.
 */
#include "engine/platform/web_request.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/platform/shared_library.h"

namespace hw {
namespace {

// The accessors return references, so they need an empty string that outlives the call.
const std::string kEmpty;

// The functions of libcurl the requests use, found when the first request starts.
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;
    // Empty once every function was found and the library started.
    std::string problem;
};

Curl load_curl() {
    // Never destroyed: the preparing thread may still be loading it while statics go at exit.
    static SharedLibrary& library = *new SharedLibrary("libcurl.so.4");
    Curl c;
    bool found = true;
    // The type comes from the member being filled, which was declared from curl's own header, so
    // pointer and function signature cannot drift apart.
    auto find = [&](auto& fn, const char* name) {
        fn = library.function<std::remove_pointer_t<std::remove_reference_t<decltype(fn)>>>(name);
        found = found && fn;
    };
    find(c.global_init, "curl_global_init");
    find(c.easy_init, "curl_easy_init");
    find(c.easy_setopt, "curl_easy_setopt");
    find(c.easy_getinfo, "curl_easy_getinfo");
    find(c.easy_strerror, "curl_easy_strerror");
    find(c.easy_cleanup, "curl_easy_cleanup");
    find(c.multi_init, "curl_multi_init");
    find(c.multi_add_handle, "curl_multi_add_handle");
    find(c.multi_remove_handle, "curl_multi_remove_handle");
    find(c.multi_perform, "curl_multi_perform");
    find(c.multi_poll, "curl_multi_poll");
    find(c.multi_wakeup, "curl_multi_wakeup");
    find(c.multi_info_read, "curl_multi_info_read");
    find(c.multi_cleanup, "curl_multi_cleanup");
    find(c.url, "curl_url");
    find(c.url_set, "curl_url_set");
    find(c.url_get, "curl_url_get");
    find(c.url_cleanup, "curl_url_cleanup");
    find(c.free, "curl_free");
    if (!found) {
        c.problem = "The web library could not be loaded: " + library.error();
        log::warning(c.problem);
    } else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        c.problem = "The web library could not be started";
        log::warning(c.problem);
    }
    return c;
}

// Never freed: a request's thread may still be loading it while the process ends.
const Curl& curl() {
    // A local static is initialised once even when several workers arrive together; the others
    // wait, and curl_global_init runs a single time.
    static const Curl* c = new Curl(load_curl());
    return *c;
}

// Tests and CI set HW_LOOPBACK_ONLY so that no run of theirs ever reaches past this machine.
bool outside_addresses_allowed() {
    const char* v = std::getenv("HW_LOOPBACK_ONLY");
    // Unset, empty and "0" allow outside addresses; anything else, even "false", forbids them.
    return !v || !*v || std::string_view(v) == "0";
}

bool is_loopback_address(const std::string& url) {
    // Needs a loaded library, which start() has checked before it calls here. Curl's own parser
    // picks the host, so a user name or port in the URL is not mistaken for it.
    const Curl& api = curl();
    CURLU* u = api.url();
    if (!u) return false;
    char* host = nullptr;
    bool loopback = false;
    if (api.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        api.url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        const std::string_view h(host);
        // Digits and dots alone are required because a host name may also begin with "127.".
        const bool ipv4 = h.find_first_not_of("0123456789.") == std::string_view::npos;
        loopback = h == "localhost" || h == "[::1]" || (ipv4 && h.starts_with("127."));
    }
    api.free(host);
    api.url_cleanup(u);
    return loopback;
}

}  // namespace

// What the owner and the worker share. The request's inputs are written before the thread starts
// and left alone afterwards. Curl and the worker both hold pointers to this object, so it must
// stay at one address until the worker is joined.
struct WebRequest::Transfer {
    std::string url;
    std::chrono::milliseconds timeout{};
    size_t max_bytes = 0;
    bool follow_redirects = true;
    CURL* easy = nullptr;
    // Set by the worker; the owner wakes it through this to abandon the transfer.
    std::mutex multi_mutex;
    CURLM* multi = nullptr;
    // Tells a stop made by on_data from other write errors, since curl reports both alike.
    bool too_large = false;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::mutex done_mutex;
    std::condition_variable done_changed;
    long status = 0;
    std::string body;
    std::string error;
    std::string content_type;
    // Curl writes here through a pointer kept in the easy handle, so the buffer has to live as
    // long as that handle.
    char curl_error[CURL_ERROR_SIZE] = {};

    static size_t on_data(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // A block that would pass the limit is refused whole: with a limit of 65536 and 65000
        // bytes held, 536 more fit but 600 do not.
        if (t->body.size() + n > t->max_bytes) {
            t->too_large = true;
            return 0;  // makes curl stop with a write error
        }
        t->body.append(data, n);
        return n;
    }

    // On the worker: the library is loaded here too, so the first request costs the main
    // thread nothing.
    void work() {
        error = start();
        if (error.empty()) run();
        // Raising done under the lock keeps wait_for from testing it, missing the notification and
        // sleeping on. The release store pairs with the acquire in done(), which makes the result
        // fields visible to the owner.
        std::lock_guard lock(done_mutex);
        done.store(true, std::memory_order_release);
        done_changed.notify_all();
    }

    // Empty when the transfer is under way, else why it could not start.
    std::string start() {
        const Curl& api = curl();
        if (!api.problem.empty()) return api.problem;
        easy = api.easy_init();
        {
            // The destructor reads multi from the owner's thread. If it comes before this, it
            // finds null and wakes nobody, but run() then sees cancel before its first step.
            std::lock_guard lock(multi_mutex);
            multi = api.multi_init();
        }
        // If only one handle was made it is left in place; release() frees whichever exists.
        if (!easy || !multi) return "Could not start a web request";
        if (!outside_addresses_allowed() && !is_loopback_address(url))
            return "Only loopback addresses may be asked while HW_LOOPBACK_ONLY is set";
        api.easy_setopt(easy, CURLOPT_URL, url.c_str());
        api.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        api.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        api.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follow_redirects ? 1L : 0L);
        api.easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        // Curl may otherwise use signals to time out name look-ups, which does not suit a process
        // with several threads.
        api.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Abandoning a transfer still looking up its host name would otherwise wait for the
        // look-up, seconds with a silent name server, on the thread that let it go.
        api.easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        api.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        // This can refuse an answer by its announced length before the body arrives; the count in
        // on_data covers answers that announce none.
        api.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
        api.easy_setopt(easy, CURLOPT_USERAGENT, "Hoardwick/" HW_VERSION);
        api.easy_setopt(easy, CURLOPT_ERRORBUFFER, curl_error);
        api.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::on_data);
        api.easy_setopt(easy, CURLOPT_WRITEDATA, this);
        api.multi_add_handle(multi, easy);
        return {};
    }

    void run() {
        const Curl& api = curl();
        int running = 1;
        while (running && !cancel.load()) {
            if (api.multi_perform(multi, &running) != CURLM_OK) break;
            // Sleeps until there is traffic, a wake-up or a second has passed. A wake-up sent
            // between the cancel test and this call is not lost: the poll then returns at once.
            if (running) api.multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Stays in force when no finished message arrives, as after a cancel or a failed
        // multi_perform, so that finish() does not take the transfer for a success.
        CURLcode result = CURLE_ABORTED_BY_CALLBACK;
        int left = 0;
        while (CURLMsg* msg = api.multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) result = msg->data.result;
        }
        finish(result);
    }

    void finish(CURLcode result) {
        const Curl& api = curl();
        // The order matters: a cancelled or oversized transfer also carries a curl failure code,
        // whose words would hide the real reason.
        if (cancel.load()) {
            error = "Cancelled";
        } else if (too_large || result == CURLE_FILESIZE_EXCEEDED) {
            error = "The answer is larger than " + std::to_string(max_bytes) + " bytes";
        } else if (result != CURLE_OK) {
            // The buffer holds the detailed message when curl wrote one; otherwise the general
            // text for the code serves.
            error = curl_error[0] ? curl_error : api.easy_strerror(result);
        } else {
            // Read only when the transfer itself worked, so a connection fault leaves status at 0.
            // A 404 keeps its status and content type, but its error text makes the body go below.
            api.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 400) error = "HTTP status " + std::to_string(status);
            const char* type = nullptr;
            if (api.easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
                content_type = type;
        }
        if (!error.empty()) body.clear();
    }

    // On the owner's thread, after the worker has ended.
    void release() {
        // A request whose library failed to load made no handles, and must not reach for curl's
        // functions here.
        if (!easy && !multi) return;
        const Curl& api = curl();
        // The easy handle has to leave the multi handle before either is cleaned up.
        if (multi && easy) api.multi_remove_handle(multi, easy);
        if (easy) api.easy_cleanup(easy);
        if (multi) api.multi_cleanup(multi);
    }
};

WebRequest::WebRequest(std::string url, std::chrono::milliseconds timeout, size_t max_bytes,
                       bool follow_redirects)
    : url_(std::move(url)), transfer_(std::make_unique<Transfer>()) {
    Transfer& t = *transfer_;
    t.url = url_;
    t.timeout = timeout;
    t.max_bytes = max_bytes;
    t.follow_redirects = follow_redirects;
    // Started last, since the worker reads the fields above without a lock. It captures the
    // Transfer on the heap and not the request itself.
    worker_ = std::thread([&t] { t.work(); });
}

WebRequest::~WebRequest() {
    Transfer& t = *transfer_;
    // Raised before the lock is taken: either the worker sees the flag by itself, or multi is
    // already there to be woken.
    t.cancel.store(true);
    {
        std::lock_guard lock(t.multi_mutex);
        if (t.multi) curl().multi_wakeup(t.multi);
    }
    // The worker uses the handles until it ends, so release() has to wait for the join.
    worker_.join();
    t.release();
}

bool WebRequest::done() const {
    return transfer_->done.load(std::memory_order_acquire);
}

bool WebRequest::wait_for(std::chrono::milliseconds limit) const {
    Transfer& t = *transfer_;
    std::unique_lock lock(t.done_mutex);
    // Testing done inside the wait covers a request that ended earlier as well as wake-ups without
    // cause; false means the limit passed first.
    return t.done_changed.wait_for(lock, limit, [&] { return t.done.load(); });
}

bool WebRequest::succeeded() const {
    return done() && transfer_->error.empty();
}

long WebRequest::status() const {
    return done() ? transfer_->status : 0;
}

const std::string& WebRequest::body() const {
    // The reference points into the Transfer and ends with the request; copy the text to keep it
    // longer.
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
    // Works on bytes, so a character of several UTF-8 bytes becomes several escapes: C3 A9 gives
    // "%C3%A9", a space "%20". Unsigned matters, as a negative char would index outside kHex.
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

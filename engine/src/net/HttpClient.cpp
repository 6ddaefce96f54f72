#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/SharedLibrary.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// libcurl, opened on the first request rather than linked: most runs send
// none, and loading it with its TLS and protocol libraries at every start
// would cost more than the rest of the game's libraries together.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

// Null (with a log line, once) when the library or one of its entries is missing.
const CurlLibrary* openCurl() {
    static const CurlLibrary* opened = []() -> const CurlLibrary* {
        void* library = shared_library::open("libcurl.so.4", "HttpClient");
        if (!library) return nullptr;
        static CurlLibrary c;
        bool complete = shared_library::bind(library, "curl_global_init", c.global_init) &&
                        shared_library::bind(library, "curl_easy_init", c.easy_init) &&
                        shared_library::bind(library, "curl_easy_setopt", c.easy_setopt) &&
                        shared_library::bind(library, "curl_easy_getinfo", c.easy_getinfo) &&
                        shared_library::bind(library, "curl_easy_strerror", c.easy_strerror) &&
                        shared_library::bind(library, "curl_easy_cleanup", c.easy_cleanup) &&
                        shared_library::bind(library, "curl_slist_append", c.slist_append) &&
                        shared_library::bind(library, "curl_slist_free_all", c.slist_free_all) &&
                        shared_library::bind(library, "curl_multi_init", c.multi_init) &&
                        shared_library::bind(library, "curl_multi_add_handle", c.multi_add_handle) &&
                        shared_library::bind(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
                        shared_library::bind(library, "curl_multi_perform", c.multi_perform) &&
                        shared_library::bind(library, "curl_multi_poll", c.multi_poll) &&
                        shared_library::bind(library, "curl_multi_wakeup", c.multi_wakeup) &&
                        shared_library::bind(library, "curl_multi_info_read", c.multi_info_read) &&
                        shared_library::bind(library, "curl_multi_cleanup", c.multi_cleanup);
        if (!complete) {
            log("HttpClient: libcurl lacks an entry the client needs");
            return nullptr;
        }
        return &c;
    }();
    return opened;
}

// Only where a worker runs, which needs the library opened.
const CurlLibrary& curl() { return *openCurl(); }

// A request as the worker sees it: copies taken on the main thread at send time.
struct HttpJob {
    std::uint64_t id = 0;
    std::string url;
    bool post = false;
    std::vector<std::string> headers;
    std::string data;
    long connectTimeout = 0;
    long readTimeout = 0;
    long transferTimeout = 0;
    std::size_t maxBodySize = 0;
};

HttpOutcome failure(std::string error) {
    HttpOutcome o;
    o.error = std::move(error);
    return o;
}

HttpOutcome overBodyLimit(std::size_t limit) {
    HttpOutcome o = failure("response body larger than the limit of " + std::to_string(limit) + " bytes");
    o.exceededBodyLimit = limit;
    return o;
}

// One easy handle with its options, header list and received body.
class Transfer {
public:
    explicit Transfer(HttpJob job) : job_(std::move(job)), easy_(curl().easy_init()) {}
    ~Transfer() {
        if (easy_) curl().easy_cleanup(easy_);
        curl().slist_free_all(headers_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* easy() const { return easy_; }
    std::uint64_t id() const { return job_.id; }

    bool configure() {
        if (!easy_) return false;
        for (const auto& line : job_.headers) {
            curl_slist* grown = curl().slist_append(headers_, line.c_str());
            if (!grown) return false;
            headers_ = grown;
        }
        error_[0] = '\0';
        bool ok = set(CURLOPT_URL, job_.url.c_str()) && set(CURLOPT_NOSIGNAL, 1L) && set(CURLOPT_ERRORBUFFER, error_) &&
                  set(CURLOPT_WRITEFUNCTION, &Transfer::onBody) && set(CURLOPT_WRITEDATA, this) &&
                  set(CURLOPT_HTTPHEADER, headers_) && set(CURLOPT_CONNECTTIMEOUT, job_.connectTimeout) &&
                  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job_.maxBodySize)) &&
                  set(CURLOPT_PROTOCOLS_STR, "http,https") &&
                  // Header lines may carry a credential, and the library passes all
                  // but its own to whatever host a redirect names: such a request
                  // gets the redirect itself as its answer.
                  set(CURLOPT_FOLLOWLOCATION, job_.headers.empty() ? 1L : 0L) && set(CURLOPT_MAXREDIRS, 5L) &&
                  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https") && set(CURLOPT_SSL_VERIFYPEER, 1L) &&
                  set(CURLOPT_SSL_VERIFYHOST, 2L) &&
                  // Dropping a transfer never waits for a host name lookup to finish.
                  set(CURLOPT_QUICK_EXIT, 1L);
        // A stall of `readTimeout` seconds (under one byte a second) ends the transfer.
        if (ok && job_.readTimeout > 0)
            ok = set(CURLOPT_LOW_SPEED_LIMIT, 1L) && set(CURLOPT_LOW_SPEED_TIME, job_.readTimeout);
        // A server that trickles never stalls: only a deadline on the whole transfer ends it.
        if (ok && job_.transferTimeout > 0) ok = set(CURLOPT_TIMEOUT, job_.transferTimeout);
        if (ok && job_.post)
            ok = set(CURLOPT_POST, 1L) && set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job_.data.size())) &&
                 set(CURLOPT_POSTFIELDS, job_.data.data());
        return ok;
    }

    HttpOutcome outcome(CURLcode result) {
        HttpOutcome o;
        long code = 0;
        curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
        if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            o = overBodyLimit(job_.maxBodySize);
        } else if (result != CURLE_OK) {
            o.error = error_[0] ? error_ : curl().easy_strerror(result);
        } else {
            o.succeeded = code >= 200 && code < 300;
            o.body = std::move(body_);
            if (!o.succeeded) o.error = "HTTP status " + std::to_string(code);
        }
        o.code = code;
        return o;
    }

private:
    template <class T>
    bool set(CURLoption option, T value) {
        return curl().easy_setopt(easy_, option, value) == CURLE_OK;
    }

    // Without a length announced up front, the limit is enforced as the body arrives.
    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (t->body_.size() + bytes > t->job_.maxBodySize) {
            t->tooLarge_ = true;
            return 0;  // anything short of `bytes` aborts the transfer
        }
        t->body_.append(data, bytes);
        return bytes;
    }

    HttpJob job_;
    CURL* easy_;
    curl_slist* headers_ = nullptr;
    std::string body_;
    bool tooLarge_ = false;
    char error_[CURL_ERROR_SIZE];
};

}  // namespace

// The worker thread and its multi handle. Transfers run side by side; each one
// that ends is handed to the main thread at once, so handlers follow the order
// in which transfers ended.
class HttpWorker {
public:
    explicit HttpWorker(HttpClient* client) : client_(client), multi_(openCurl() ? curl().multi_init() : nullptr) {
        if (!multi_) return;
        try {
            thread_ = std::thread(&HttpWorker::run, this);
        } catch (const std::system_error&) {
            // Left not running: the client reports the failure per request.
        }
    }

    // Drops every transfer (sockets closed, nothing handed over) and joins.
    ~HttpWorker() {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stopping_ = true;
            }
            curl().multi_wakeup(multi_);
            thread_.join();
        }
        if (multi_) curl().multi_cleanup(multi_);
    }
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    bool isRunning() const { return thread_.joinable(); }

    void add(HttpJob job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queued_.push_back(std::move(job));
        }
        curl().multi_wakeup(multi_);
    }

private:
    // Upper bound of one wait; curl shortens it to its own next time-out.
    static constexpr int kPollMilliseconds = 1000;

    void run() {
        for (;;) {
            std::vector<HttpJob> jobs;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) break;
                jobs.swap(queued_);
            }
            for (auto& job : jobs) start(std::move(job));
            int running = 0;
            curl().multi_perform(multi_, &running);
            collectFinished();
            curl().multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
        }
        for (auto& t : active_) curl().multi_remove_handle(multi_, t->easy());
        active_.clear();
    }

    void start(HttpJob job) {
        auto t = std::make_unique<Transfer>(std::move(job));
        if (!t->configure() || curl().multi_add_handle(multi_, t->easy()) != CURLM_OK) {
            client_->handOver(t->id(), failure("could not set up the transfer"));
            return;
        }
        active_.push_back(std::move(t));
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* msg = curl().multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message dies with the handle's removal: copy it first.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = std::find_if(active_.begin(), active_.end(), [easy](const auto& t) { return t->easy() == easy; });
            curl().multi_remove_handle(multi_, easy);
            if (it == active_.end()) continue;
            client_->handOver((*it)->id(), (*it)->outcome(result));
            active_.erase(it);
        }
    }

    HttpClient* client_;
    CURLM* multi_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<HttpJob> queued_;
    std::vector<std::unique_ptr<Transfer>> active_;  // the worker thread's alone
    std::thread thread_;                             // last: starts once the rest exists
};

HttpClient* HttpClient::getInstance() {
    // Never destroyed: handlers may still be pending when the process ends.
    static HttpClient* instance = new HttpClient();
    return instance;
}

HttpClient::HttpClient() {
    if (openCurl()) curl().global_init(CURL_GLOBAL_DEFAULT);
    // Registered after the TLS library's own exit handlers, so it runs before them.
    std::atexit(&HttpClient::stopAtExit);
}

void HttpClient::stopAtExit() {
    // Only the thread: the requests are left alone, nothing may be released this late.
    getInstance()->worker_.reset();
}

bool HttpClient::ensureWorker() {
    if (worker_) return true;
    auto worker = std::make_unique<HttpWorker>(this);
    if (!worker->isRunning()) return false;
    worker_ = std::move(worker);
    return true;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("HttpClient: send without a request ignored");
        return;
    }
    std::uint64_t id = nextId_++;
    pending_.emplace(id, request);
    if (transport_) {
        HttpOutcome outcome = transport_(*request);
        if (outcome.body.size() > maxBodySize_) outcome = overBodyLimit(maxBodySize_);
        handOver(id, std::move(outcome));
        return;
    }
    if (!ensureWorker()) {
        handOver(id, failure("could not start the transfer thread"));
        return;
    }
    HttpJob job;
    job.id = id;
    job.url = request->getUrl();
    job.post = request->getRequestType() == HttpRequest::Type::Post;
    job.headers = request->getHeaders();
    job.data = request->getRequestData();
    job.connectTimeout = connectTimeout_;
    job.readTimeout = readTimeout_;
    job.transferTimeout = transferTimeout_;
    job.maxBodySize = maxBodySize_;
    worker_->add(std::move(job));
}

void HttpClient::handOver(std::uint64_t id, HttpOutcome outcome) {
    Director::getInstance()->getScheduler().performInMainThread(
        [this, id, outcome = std::move(outcome)]() mutable { deliver(id, outcome); });
}

void HttpClient::deliver(std::uint64_t id, HttpOutcome& outcome) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;  // dropped by shutdown()
    Ptr<HttpRequest> request = std::move(it->second);
    pending_.erase(it);
    if (!outcome.succeeded) log("HttpClient: %s failed: %s", request->getUrl().c_str(), outcome.error.c_str());
    auto response = adopt(new HttpResponse(request, std::move(outcome)));
    // A copy: the handler may replace the request's callback while it runs.
    HttpRequest::Callback callback = request->getCallback();
    if (callback) callback(this, response.get());
}

void HttpClient::shutdown() {
    worker_.reset();
    auto dropped = std::move(pending_);
    pending_.clear();
    if (!dropped.empty()) log("HttpClient: shut down, %zu pending requests dropped", dropped.size());
}

}  // namespace engine

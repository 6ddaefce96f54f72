#pragma once
// HTTP transfers on a worker thread of their own, answered on the main thread.
//
// `send()` and every response handler belong to the main thread (the thread that
// runs the director's frames). Each response is handed over with the scheduler's
// main-thread queue, so its handler runs at the start of the frame after the
// transfer ended, in the order transfers ended. Reference-counted objects are only
// ever retained and released on the main thread: the worker sees plain copies.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static HttpRequest* create() { return pooled(new HttpRequest()); }

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    // Each line goes out exactly as written, e.g. "Authorization:token". A
    // request with header lines does not follow redirects: a 3xx is its answer.
    void setHeaders(std::vector<std::string> lines) { headers_ = std::move(lines); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // The body of a POST.
    void setRequestData(std::string data) { data_ = std::move(data); }
    const std::string& getRequestData() const { return data_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }

    // The handler runs on the main thread; the request keeps `target` alive.
    void setResponseCallback(Ref* target, Callback callback) {
        target_ = target;
        callback_ = std::move(callback);
    }
    template <class T>
    void setResponseCallback(T* target, void (T::*handler)(HttpClient*, HttpResponse*)) {
        setResponseCallback(target, [target, handler](HttpClient* c, HttpResponse* r) { (target->*handler)(c, r); });
    }
    Ref* getTarget() const { return target_.get(); }
    const Callback& getCallback() const { return callback_; }

private:
    HttpRequest() = default;

    std::string url_;
    Type type_ = Type::Get;
    std::vector<std::string> headers_;
    std::string data_;
    std::string tag_;
    Ptr<Ref> target_;
    Callback callback_;
};

// How a transfer ended, as plain data a worker (or a stand-in transport) can build.
struct HttpOutcome {
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string error;
    std::size_t exceededBodyLimit = 0;  // the limit the body went over; 0 when it did not
};

class HttpResponse : public Ref {
public:
    HttpRequest* getHttpRequest() const { return request_.get(); }
    // A completed transfer with a 2xx status.
    bool isSucceeded() const { return succeeded_; }
    // The server's status; 0 when none arrived.
    long getResponseCode() const { return code_; }
    // The body as received, whatever the status (empty when the transfer failed).
    const std::string& getResponseData() const { return body_; }
    // Why the request did not succeed; empty when it did.
    const std::string& getErrorBuffer() const { return error_; }
    // The body limit the answer went over (its body is then dropped); 0 when it did not.
    std::size_t getExceededBodyLimit() const { return exceededBodyLimit_; }

private:
    friend class HttpClient;
    HttpResponse(HttpRequest* request, HttpOutcome outcome)
        : request_(request),
          succeeded_(outcome.succeeded),
          code_(outcome.code),
          body_(std::move(outcome.body)),
          error_(std::move(outcome.error)),
          exceededBodyLimit_(outcome.exceededBodyLimit) {}

    Ptr<HttpRequest> request_;
    bool succeeded_;
    long code_;
    std::string body_;
    std::string error_;
    std::size_t exceededBodyLimit_;
};

class HttpWorker;

class HttpClient {
public:
    static constexpr int kDefaultTimeoutSeconds = 60;
    static constexpr int kDefaultTransferTimeoutSeconds = 120;
    static constexpr std::size_t kDefaultMaxBodySize = 8u << 20;

    // The process-wide client; it lives until the process ends.
    static HttpClient* getInstance();

    // Starts the transfer; the request (and so its target) is held until its
    // handler has run. The time-outs and body limit in force now apply to it.
    void send(HttpRequest* request);

    // Seconds to establish the connection (0: the library's default).
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    // Seconds without a byte arriving before the transfer is given up (0: no limit).
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    // Seconds the whole transfer may take, however steadily bytes arrive; a transfer
    // still going then fails (0: no limit).
    void setTimeoutForTransfer(int seconds) { transferTimeout_ = seconds; }
    int getTimeoutForTransfer() const { return transferTimeout_; }
    // A longer body fails the transfer.
    void setMaxBodySize(std::size_t bytes) { maxBodySize_ = bytes; }
    std::size_t getMaxBodySize() const { return maxBodySize_; }

    // Answers every later request through `transport` instead of the network,
    // still handed over at the next frame and held to the body limit; no socket
    // is opened. For tests and fuzzing. An empty function restores the network.
    using Transport = std::function<HttpOutcome(const HttpRequest& request)>;
    void setTransportForTesting(Transport transport) { transport_ = std::move(transport); }

    // Requests sent whose handler has not run yet.
    std::size_t getPendingCount() const { return pending_.size(); }

    // Aborts every transfer and stops the worker. Handlers not yet run are dropped
    // and their requests released here. A later `send()` starts a new worker.
    void shutdown();

private:
    friend class HttpWorker;

    HttpClient();
    ~HttpClient() = delete;
    static void stopAtExit();
    bool ensureWorker();
    // Queues `deliver` for the next frame; callable from any thread.
    void handOver(std::uint64_t id, HttpOutcome outcome);
    // Runs the request's handler, on the main thread.
    void deliver(std::uint64_t id, HttpOutcome& outcome);

    int connectTimeout_ = kDefaultTimeoutSeconds;
    int readTimeout_ = kDefaultTimeoutSeconds;
    int transferTimeout_ = kDefaultTransferTimeoutSeconds;
    std::size_t maxBodySize_ = kDefaultMaxBodySize;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, Ptr<HttpRequest>> pending_;
    std::unique_ptr<HttpWorker> worker_;
    Transport transport_;
};

}  // namespace engine

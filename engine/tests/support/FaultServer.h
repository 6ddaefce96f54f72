#pragma once
// A loopback HTTP server that misbehaves on purpose: each connection's request
// head is read and kept, then a scripted reply writes whatever bytes it likes
// (or none) and decides how the connection ends. Connections are served one at
// a time on the server's own thread; a held connection stays open until the
// server is destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace faults {

// How a connection ends once its reply has been written.
enum class Then {
    Close,  // an orderly close (FIN)
    Reset,  // SO_LINGER 0: the peer sees a reset
    Hold,   // left open, unanswered, until the server goes
};

class FaultServer {
public:
    // Writes the reply to `fd` (through `sendAll`); `head` is the request head as it arrived.
    using Reply = std::function<Then(FaultServer& server, int fd, const std::string& head)>;

    explicit FaultServer(Reply reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || listen(fd_, 16) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~FaultServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int held : held_) close(held);
        if (fd_ >= 0) close(fd_);
    }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // 0 when the socket could not be set up.
    int port() const { return port_; }
    std::string base(const char* host = "127.0.0.1") const {
        return std::string("http://") + host + ":" + std::to_string(port_);
    }
    std::string url(const std::string& path = "/") const { return base() + path; }

    // The request heads received so far, oldest first.
    std::vector<std::string> heads() {
        std::lock_guard<std::mutex> lock(mutex_);
        return heads_;
    }
    int connections() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(heads_.size());
    }
    // Bytes the replies managed to write, all connections together.
    long long bytesSent() const { return sent_; }

    // Writes all of `bytes`; false once the peer has gone (or stopped reading for seconds).
    bool sendAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            if (stop_) return false;
            ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent_ += n;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

private:
    static constexpr int kPollMilliseconds = 20;
    static constexpr int kHeadWaitMilliseconds = 5000;
    static constexpr size_t kMaxHead = 64 * 1024;

    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, kPollMilliseconds) != 1) continue;
            int conn = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) continue;
            // A client that stops reading makes a send fail after a while instead of hanging here.
            timeval timeout{5, 0};
            setsockopt(conn, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            std::string head = readHead(conn);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                heads_.push_back(head);
            }
            Then then = reply_ ? reply_(*this, conn, head) : Then::Close;
            if (then == Then::Hold) {
                held_.push_back(conn);
                continue;
            }
            if (then == Then::Reset) {
                linger abort{1, 0};
                setsockopt(conn, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            }
            close(conn);
        }
    }

    std::string readHead(int conn) {
        std::string head;
        char buffer[4096];
        pollfd p{conn, POLLIN, 0};
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead && !stop_ &&
               poll(&p, 1, kHeadWaitMilliseconds) == 1) {
            ssize_t n = recv(conn, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<size_t>(n));
        }
        return head;
    }

    Reply reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long long> sent_{0};
    std::mutex mutex_;
    std::vector<std::string> heads_;
    std::vector<int> held_;  // the server thread's alone until it has joined
    std::thread thread_;     // last: starts once the rest exists
};

// Replies for the usual faults.
namespace reply {

inline std::string head(const std::string& status, const std::string& fields) {
    return "HTTP/1.1 " + status + "\r\n" + fields + "\r\n";
}

// A redirect to `location`, closing the connection.
inline FaultServer::Reply redirect(std::string location) {
    return [location](FaultServer& server, int fd, const std::string&) {
        server.sendAll(fd,
                       head("302 Found", "Location: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n"));
        return Then::Close;
    };
}

// Fixed bytes, then the given ending.
inline FaultServer::Reply bytes(std::string raw, Then then = Then::Close) {
    return [raw, then](FaultServer& server, int fd, const std::string&) {
        server.sendAll(fd, raw);
        return then;
    };
}

// `fields`, then up to `total` bytes of body in 64 KiB blocks, stopping as
// soon as the client has gone: nothing is held on either side.
inline FaultServer::Reply endlessBody(std::string fields, long long total, bool chunked) {
    return [fields, total, chunked](FaultServer& server, int fd, const std::string&) {
        if (!server.sendAll(fd, head("200 OK", fields))) return Then::Close;
        const std::string block(64 * 1024, 'x');
        const std::string chunk = "10000\r\n" + block + "\r\n";
        for (long long sent = 0; sent < total; sent += static_cast<long long>(block.size()))
            if (!server.sendAll(fd, chunked ? chunk : block)) return Then::Close;
        if (chunked) server.sendAll(fd, "0\r\n\r\n");
        return Then::Close;
    };
}

// `fields`, then one byte of body every `interval` for as long as the client
// stays (at most `total` bytes): slow, but never a stall.
inline FaultServer::Reply trickle(std::string fields, std::chrono::milliseconds interval, int total) {
    return [fields, interval, total](FaultServer& server, int fd, const std::string&) {
        if (!server.sendAll(fd, head("200 OK", fields))) return Then::Close;
        for (int sent = 0; sent < total; ++sent) {
            std::this_thread::sleep_for(interval);
            if (!server.sendAll(fd, "{")) break;
        }
        return Then::Close;
    };
}

}  // namespace reply
}  // namespace faults

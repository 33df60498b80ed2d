/*
 * Serves HTTP on loopback for tests. The constructor binds a free port, listens, and starts an
 * accept thread. acceptLoop polls every 20 ms so it notices stopping_, and gives each accepted
 * socket its own thread running serve. serve reads the request head, takes the path from the
 * request line, counts it, and picks the route's Reply (or 404) under mutex_. It may stall on
 * stopped_, then writes status, headers and body and closes the socket. The destructor sets
 * stopping_, wakes any stalls, and joins the acceptor before taking connections_, so no thread is
 * added while they are joined.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace nettest {

namespace {

int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL keeps a client that has gone away from raising SIGPIPE; a partial send just
        // continues the loop.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client has gone (a timeout or an aborted transfer)
        sent += size_t(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = bindLoopback(port_);
    if (::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("listen failed");
    }
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        // stopping_ is set under mutex_, so a stall in serve cannot miss the wake between checking
        // its predicate and starting to wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
    ::close(listenFd_);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

int LocalHttpServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

void LocalHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalHttpServer::serve(int fd) {
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string request;
    char buf[4096];
    // Reading stops at the blank line that ends the headers, at 16384 bytes, on the 2 s timeout,
    // or when the client closes; any body is ignored.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, size_t(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    size_t a = request.find(' ');
    size_t b = a == std::string::npos ? a : request.find(' ', a + 1);
    // For "GET /a HTTP/1.1", a is 3 and b is 6, so path is "/a". With no second space, path stays
    // empty, is counted as "", and gets 404 unless "" is routed.
    if (b != std::string::npos) path = request.substr(a + 1, b - a - 1);

    Reply reply;
    {
        std::unique_lock lock(mutex_);
        ++counts_[path];
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            // The Reply is copied so it can be used after the lock is released, even if route
            // changes it meanwhile.
            reply = it->second;
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
        if (reply.stallMs > 0)
            stopped_.wait_for(lock, std::chrono::milliseconds(reply.stallMs),
                              [this] { return stopping_.load(); });
    }

    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                       reasonPhrase(reply.status) + "\r\nConnection: close\r\n";
    for (auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    if (reply.sendLength)
        head +=
            "Content-Length: " + std::to_string(reply.announcedLength.value_or(reply.body.size())) +
            "\r\n";
    head += "\r\n";
    sendAll(fd, head);
    sendAll(fd, reply.body);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

RefusingPort::RefusingPort() {
    fd_ = bindLoopback(port_);
}
RefusingPort::~RefusingPort() {
    ::close(fd_);
}

}  // namespace nettest

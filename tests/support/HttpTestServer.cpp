/*
 * Serves one connection at a time on a loopback socket from a single thread. The constructor opens
 * the socket and starts Serve, which goes through WaitReadable before each accept and read. The
 * destructor writes to the stop pipe to end those waits, then joins the thread. The request text
 * passes between the threads under requestLock.
 */
#include "tests/support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

HttpTestServer::HttpTestServer(std::string reply, TBehaviour behaviour)
    : reply(std::move(reply)), behaviour(behaviour)
{
    if (::pipe(stopPipe) != 0)
        throw std::runtime_error("HttpTestServer: no pipe");
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then writes back into address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("HttpTestServer: cannot listen on 127.0.0.1");
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer()
{
    const char stop = 0;
    (void)!::write(stopPipe[1], &stop, 1);
    // Joined before the descriptors close, since the thread still polls them until it ends.
    thread.join();
    ::close(listener);
    ::close(stopPipe[0]);
    ::close(stopPipe[1]);
}

std::string HttpTestServer::Address() const
{
    return "127.0.0.1:" + std::to_string(port);
}

std::string HttpTestServer::Request() const
{
    const std::lock_guard<std::mutex> guard(requestLock);
    return request;
}

bool HttpTestServer::WaitReadable(int socket) const
{
    pollfd watched[] = {{socket, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    // A signal can interrupt poll with an error, so the wait simply starts again.
    while (::poll(watched, 2, -1) < 0) {
    }
    // The stop byte is never read, so once it is written every later wait returns false at once,
    // even with data on the socket.
    return watched[1].revents == 0;
}

void HttpTestServer::ReadRequest(int connection)
{
    std::string received;
    char buffer[4096];
    // The whole text is searched each time, so a blank line split between two reads is still
    // found.
    while (received.find("\r\n\r\n") == std::string::npos && WaitReadable(connection)) {
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, std::size_t(n));
    }
    const std::lock_guard<std::mutex> guard(requestLock);
    request = received;
}

void HttpTestServer::Serve()
{
    while (WaitReadable(listener)) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        switch (behaviour) {
        case TBehaviour::Answer:
            ReadRequest(connection);
            for (std::size_t sent = 0; sent < reply.size();) {
                // One send may take only part of the reply. MSG_NOSIGNAL turns a peer that has
                // closed into an error instead of a SIGPIPE that would end the process.
                const ssize_t n = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += std::size_t(n);
            }
            break;
        case TBehaviour::CloseAtOnce:
            break;
        case TBehaviour::NeverAnswer:
            ReadRequest(connection);
            // With the stop pipe as the socket too, only the destructor's byte ends this wait.
            WaitReadable(stopPipe[0]);
            break;
        }
        ::close(connection);
    }
}

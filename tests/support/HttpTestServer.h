#pragma once

#include <mutex>
#include <string>
#include <thread>

// A web server on 127.0.0.1 for tests of the HTTP client: it listens on a port of the system's
// choosing and answers each connection, from its own thread, as its behaviour says. The bytes of
// the last request it read are kept for the test to check.
class HttpTestServer
{
public:
    enum class TBehaviour
    {
        // Reads the request up to its blank line, sends the reply bytes and closes.
        Answer,
        // Closes each connection as soon as it is accepted, reading and sending nothing.
        CloseAtOnce,
        // Reads the request and then stays silent with the connection open until the server goes.
        NeverAnswer,
    };

    explicit HttpTestServer(std::string reply, TBehaviour behaviour = TBehaviour::Answer);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // "127.0.0.1:" and the port, as a server setting names it.
    std::string Address() const;
    std::string Request() const;

private:
    void Serve();
    // Reads from the connection until the request's blank line, the peer closes, or the server stops.
    void ReadRequest(int connection);
    // Waits until the socket can be read; false when the server is stopping.
    bool WaitReadable(int socket) const;

    const std::string reply;
    const TBehaviour behaviour;
    int listener = -1;
    int port = 0;
    // Written to by the destructor so that the thread wakes from any wait and ends.
    int stopPipe[2] = {-1, -1};
    mutable std::mutex requestLock;
    std::string request;
    std::thread thread;
};

// http_server.h - a small HTTP server on the loopback for tests of the internet classes and of
// what is built on them. It listens on an ephemeral port of 127.0.0.1 only, answers each
// connection through the test's handler and keeps the last request it saw.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A whole HTTP/1.1 answer with its length and "Connection: close".
inline std::string HttpAnswer(const std::string& strStatus, const std::string& strBody,
                              const std::string& strHeaders = "")
{
    return "HTTP/1.1 " + strStatus + "\r\n" + strHeaders + "Content-Length: " +
           std::to_string(strBody.size()) + "\r\nConnection: close\r\n\r\n" + strBody;
}

class TinyServer {
public:
    // Gets the request's path (with its query) and gives the bytes to send back.
    using Handler = std::function<std::string(const std::string& strPath)>;

    explicit TinyServer(Handler handler) : m_handler(std::move(handler))
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(m_fd, (sockaddr*)&a, sizeof(a));
        socklen_t len = sizeof(a);
        getsockname(m_fd, (sockaddr*)&a, &len);
        m_nPort = ntohs(a.sin_port);
        listen(m_fd, 8);
        m_thread = std::thread([this] { Run(); });
    }
    ~TinyServer()
    {
        m_bStop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    TinyServer(const TinyServer&) = delete;
    TinyServer& operator=(const TinyServer&) = delete;

    int Port() const { return m_nPort; }
    std::string Url(const std::string& strPath) const
    {
        return "http://127.0.0.1:" + std::to_string(m_nPort) + strPath;
    }
    std::string LastRequest() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_strLast;
    }
    int Requests() const { return m_nRequests; }

private:
    void Run()
    {
        while (!m_bStop) {
            int c = accept(m_fd, nullptr, nullptr);
            if (c < 0)
                return;
            std::string req;
            char buf[1024];
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof(buf), 0);
                if (n <= 0)
                    break;
                req.append(buf, (size_t)n);
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_strLast = req;
            }
            m_nRequests++;
            std::string path = req.substr(req.find(' ') + 1);
            path = path.substr(0, path.find(' '));
            std::string answer = m_handler(path);
            send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    Handler m_handler;
    int m_fd = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nRequests{0};
    mutable std::mutex m_mutex;
    std::string m_strLast;
    std::thread m_thread;
};

// A loopback port on which nobody listens: bound, then closed.
inline int RefusingPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, (sockaddr*)&a, sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, (sockaddr*)&a, &len);
    close(fd);
    return ntohs(a.sin_port);
}

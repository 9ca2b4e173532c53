#pragma once
// Daemons of the tests' own on 127.0.0.1, for what the real daemon cannot produce: a line server
// that writes exactly the bytes a test gives it, and a flooder that writes lines as fast as the
// connection takes them, from a thread of its own.

#include "LoopbackListener.h"

#include <QTcpServer>
#include <QTest>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class LineServer {
public:
    LineServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* client = server_.nextPendingConnection())
                clients_.push_back(client);
        });
    }

    int32_t Port() const { return server_.serverPort(); }

    // Writes bytes in one piece to every client still connected (the probe's is closed at once),
    // once the connections made so far have been accepted.
    void Send(const QByteArray& bytes) {
        [[maybe_unused]] const bool accepted = QTest::qWaitFor([this] { return !clients_.empty(); });
        for (QTcpSocket* client : clients_)
            if (client->state() == QAbstractSocket::ConnectedState) {
                client->write(bytes);
                client->flush();
            }
    }

    // Closes every client connection from the daemon's side.
    void DropClients() {
        for (QTcpSocket* client : clients_)
            client->disconnectFromHost();
    }

    int Accepted() const { return int(clients_.size()); }
    int Connected() const {
        int count = 0;
        for (QTcpSocket* client : clients_)
            count += client->state() == QAbstractSocket::ConnectedState;
        return count;
    }

private:
    QTcpServer server_;
    std::vector<QTcpSocket*> clients_;  // children of server_
};

class FloodServer {
public:
    FloodServer() {
        listener_ = OpenLoopbackListener(SOCK_NONBLOCK | SOCK_CLOEXEC, 8, port_);
        for (int i = 0; i < 64; ++i)
            lines_ += "0000000000000000 00 KEY_FLOOD flood\n";
        writer_ = std::thread([this] { Run(); });
    }
    ~FloodServer() {
        stop_ = true;
        writer_.join();
        for (int client : clients_)
            close(client);
        close(listener_);
    }

    int32_t Port() const { return port_; }

private:
    // Each send waits at most 10 ms for room, so the writer refills the connection the moment the
    // reader makes room and still notices the stop.
    void Run() {
        const timeval sendWait{0, 10000};
        while (!stop_) {
            for (int client; (client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendWait, sizeof sendWait);
                clients_.push_back(client);
            }
            for (int client : clients_)
                send(client, lines_.data(), lines_.size(), MSG_NOSIGNAL);
            if (clients_.empty()) {
                pollfd waiting{listener_, POLLIN, 0};
                poll(&waiting, 1, 1);
            }
        }
    }

    int listener_ = -1;
    int32_t port_ = 0;
    std::string lines_;
    std::vector<int> clients_;
    std::atomic<bool> stop_ = false;
    std::thread writer_;
};

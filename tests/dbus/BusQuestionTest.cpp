// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The first stage's one question, asked of the private bus's daemon and of sockets that do not
// answer as a daemon does.

#include "platform/qvwin/BusQuestion.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using qvwin::bus::Owner;

std::string sessionBus()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address ? address : "";
}

TEST(BusQuestion, TheDaemonTellsOwnedFromFree)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.pelarin.Test.Owned")));

    EXPECT_EQ(qvwin::bus::nameHasOwner(sessionBus(), "org.pelarin.Test.Owned", 5s), Owner::Owned);
    EXPECT_EQ(qvwin::bus::nameHasOwner(sessionBus(), bus.baseService().toStdString(), 5s),
              Owner::Owned);
    EXPECT_EQ(qvwin::bus::nameHasOwner(sessionBus(), "org.pelarin.Test.Nobody", 5s), Owner::Free);
    // Entries before it that a Unix socket cannot reach are passed over.
    EXPECT_EQ(qvwin::bus::nameHasOwner("tcp:host=127.0.0.1,port=9;" + sessionBus(),
                                       "org.pelarin.Test.Owned", 5s),
              Owner::Owned);
    bus.unregisterService(QStringLiteral("org.pelarin.Test.Owned"));
}

TEST(BusQuestion, AnAddressOnlyALibraryReachesIsLeftToTheProgram)
{
    EXPECT_EQ(qvwin::bus::nameHasOwner("tcp:host=127.0.0.1,port=9", "org.pelarin.Test", 5s),
              Owner::Unreachable);
    EXPECT_EQ(qvwin::bus::nameHasOwner("unix:path=/" + std::string(200, 'x'), "org.pelarin.Test", 5s),
              Owner::Unreachable);
}

// A listening socket in a folder of its own that does what `serve` does with each connection.
class FakeDaemon {
public:
    explicit FakeDaemon(std::function<void(int)> serve)
    {
        m_path = m_folder.filePath(QStringLiteral("bus")).toStdString();
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        m_listening = m_fd >= 0
            && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_fd, 4) == 0;
        if (m_listening && serve)
            m_server = std::thread([this, serve] {
                const int peer = ::accept(m_fd, nullptr, nullptr);
                if (peer >= 0) {
                    serve(peer);
                    ::close(peer);
                }
            });
    }
    ~FakeDaemon()
    {
        if (m_server.joinable()) {
            ::shutdown(m_fd, SHUT_RDWR);
            m_server.join();
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool listening() const { return m_listening; }
    std::string address() const { return "unix:path=" + m_path; }

private:
    QTemporaryDir m_folder;
    std::string m_path;
    int m_fd = -1;
    bool m_listening = false;
    std::thread m_server;
};

void say(int fd, std::string_view text)
{
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;  // a peer that has gone is what some of the tests are about
}

std::string readSome(int fd)
{
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

TEST(BusQuestion, ASocketThatIsNotADaemonGivesNoAnswer)
{
    const QTemporaryDir empty;
    EXPECT_EQ(qvwin::bus::nameHasOwner("unix:path=" + empty.filePath(QStringLiteral("none")).toStdString(),
                                       "org.pelarin.Test", 5s),
              Owner::NoAnswer);

    FakeDaemon refusing([](int peer) {
        readSome(peer);
        say(peer, "REJECTED EXTERNAL\r\n");
        readSome(peer);
    });
    ASSERT_TRUE(refusing.listening());
    EXPECT_EQ(qvwin::bus::nameHasOwner(refusing.address(), "org.pelarin.Test", 5s), Owner::NoAnswer);

    FakeDaemon garbling([](int peer) {
        readSome(peer);
        say(peer, "OK 0123\r\n");
        readSome(peer);
        say(peer, "HTTP/1.1 400 Bad Request\r\n\r\n");
        readSome(peer);
    });
    ASSERT_TRUE(garbling.listening());
    EXPECT_EQ(qvwin::bus::nameHasOwner(garbling.address(), "org.pelarin.Test", 5s), Owner::NoAnswer);
}

TEST(BusQuestion, ADaemonThatSaysNothingIsGivenUpInTime)
{
    // Never accepted: the connect goes into the queue, and the question waits for an answer.
    FakeDaemon silent(nullptr);
    ASSERT_TRUE(silent.listening());
    const auto begin = Clock::now();
    EXPECT_EQ(qvwin::bus::nameHasOwner(silent.address(), "org.pelarin.Test", 300ms), Owner::NoAnswer);
    const auto took = Clock::now() - begin;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3s);
}

} // namespace

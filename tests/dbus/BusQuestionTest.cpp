// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The first stage's one question, asked of the private bus's daemon and of sockets that do not
// answer as a daemon does.

#include "bible-programs/first-stage/BusQuestion.h"
#include "tests/support/DaemonReplies.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <fcntl.h>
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
using firststage::bus::Owner;

std::string sessionBus()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address ? address : "";
}

TEST(BusQuestion, TheDaemonTellsOwnedFromFree)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.pelarin.Test.Owned")));

    EXPECT_EQ(firststage::bus::nameHasOwner(sessionBus(), "org.pelarin.Test.Owned", 5s),
              Owner::Owned);
    EXPECT_EQ(firststage::bus::nameHasOwner(sessionBus(), bus.baseService().toStdString(), 5s),
              Owner::Owned);
    EXPECT_EQ(firststage::bus::nameHasOwner(sessionBus(), "org.pelarin.Test.Nobody", 5s),
              Owner::Free);
    // Entries before it that a Unix socket cannot reach are passed over.
    EXPECT_EQ(firststage::bus::nameHasOwner("tcp:host=127.0.0.1,port=9;" + sessionBus(),
                                            "org.pelarin.Test.Owned", 5s),
              Owner::Owned);
    bus.unregisterService(QStringLiteral("org.pelarin.Test.Owned"));
}

TEST(BusQuestion, AnAddressOnlyALibraryReachesIsLeftToTheProgram)
{
    EXPECT_EQ(firststage::bus::nameHasOwner("tcp:host=127.0.0.1,port=9", "org.pelarin.Test", 5s),
              Owner::Unreachable);
    EXPECT_EQ(firststage::bus::nameHasOwner("unix:path=/" + std::string(200, 'x'),
                                            "org.pelarin.Test", 5s),
              Owner::Unreachable);
}

// A listening socket in a folder of its own that does what `serve` does with each connection.
class FakeDaemon {
public:
    explicit FakeDaemon(std::function<void(int)> serve, int backlog = 4)
    {
        m_path = m_folder.filePath("bus");
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        m_listening = m_fd >= 0
            && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_fd, backlog) == 0;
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
        if (m_queued >= 0)
            ::close(m_queued);
    }

    bool listening() const { return m_listening; }
    std::string address() const { return "unix:path=" + m_path; }

    // Connects without waiting and keeps the connection, so that a queue of length 0 is full.
    bool fillQueue()
    {
        m_queued = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        return m_queued >= 0
            && ::connect(m_queued, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }

private:
    tests::TempFolder m_folder;
    std::string m_path;
    int m_fd = -1;
    int m_queued = -1;
    bool m_listening = false;
    std::thread m_server;
};

void say(int fd, std::string_view text)
{
    // A client that has gone is what some of the tests are about: no SIGPIPE for it.
    const ssize_t written = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    (void)written;
}

std::string readSome(int fd)
{
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

TEST(BusQuestion, AMissingSocketGivesNoAnswer)
{
    const tests::TempFolder empty;
    const std::string missing = "unix:path=" + empty.filePath("none");
    EXPECT_EQ(firststage::bus::nameHasOwner(missing, "org.pelarin.Test", 5s), Owner::NoAnswer);
    // The next socket of the list is tried, as a library tries it.
    EXPECT_EQ(firststage::bus::nameHasOwner(
                  missing + ";" + sessionBus(),
                  QDBusConnection::sessionBus().baseService().toStdString(), 5s),
              Owner::Owned);
}

std::string answerWith(std::size_t at, std::string_view bytes)
{
    using namespace tests::daemon;
    std::string answer(DaemonReplies.substr(0, HelloReplySize + SignalSize + AnswerSize));
    answer.replace(HelloReplySize + SignalSize + at, bytes.size(), bytes);
    return answer;
}

struct ScriptCase {
    const char *name;
    std::string authReply; // the daemon's answer to AUTH
    std::string replies;   // then, after the client's messages, sent a byte at a time
    Owner expected;
};

class ScriptedDaemon : public testing::TestWithParam<ScriptCase> {};

// Only a true answer to the question itself, as the daemon sends it, is Owned.
TEST_P(ScriptedDaemon, IsAnsweredAsItsRepliesSay)
{
    const ScriptCase &script = GetParam();
    FakeDaemon daemon([&script](int peer) {
        readSome(peer);
        say(peer, script.authReply);
        if (!script.authReply.starts_with("OK "))
            return;
        readSome(peer);
        for (const char byte : script.replies)
            say(peer, std::string_view(&byte, 1));
        readSome(peer);
    });
    ASSERT_TRUE(daemon.listening());
    EXPECT_EQ(firststage::bus::nameHasOwner(daemon.address(), "org.pelarin.Test", 5s),
              script.expected);
}

// Offsets into the answer: its type at 1, the signature of its body at 45.
INSTANTIATE_TEST_SUITE_P(
    BusQuestion, ScriptedDaemon,
    testing::Values(
        ScriptCase{"RepliesInPieces", "OK 0123\r\n", std::string(tests::daemon::DaemonReplies),
                   Owner::Owned},
        ScriptCase{"Rejected", "REJECTED EXTERNAL\r\n", "", Owner::NoAnswer},
        ScriptCase{"DataInsteadOfOk", "DATA\r\n", "", Owner::NoAnswer},
        ScriptCase{"ClosedAfterOk", "OK 0123\r\n", "", Owner::NoAnswer},
        ScriptCase{"NotTheWireFormat", "OK 0123\r\n", "HTTP/1.1 400 Bad Request\r\n\r\n",
                   Owner::NoAnswer},
        ScriptCase{"AnErrorToTheQuestion", "OK 0123\r\n", answerWith(1, "\x03"), Owner::NoAnswer},
        ScriptCase{"ASignalThatCarriesItsSerial", "OK 0123\r\n", answerWith(1, "\x04"),
                   Owner::NoAnswer},
        ScriptCase{"AnotherSignature", "OK 0123\r\n", answerWith(45, "u"), Owner::NoAnswer}),
    tests::RowName());

TEST(BusQuestion, ADaemonThatSaysNothingIsGivenUpInTime)
{
    // Never accepted: the connect goes into the queue, and the question waits for an answer.
    FakeDaemon silent(nullptr);
    ASSERT_TRUE(silent.listening());
    // A queue that is full keeps the connect itself waiting.
    FakeDaemon full(nullptr, 0);
    ASSERT_TRUE(full.listening());
    ASSERT_TRUE(full.fillQueue());
    for (const FakeDaemon *daemon : {&silent, &full}) {
        const auto begin = Clock::now();
        EXPECT_EQ(firststage::bus::nameHasOwner(daemon->address(), "org.pelarin.Test", 300ms),
                  Owner::NoAnswer);
        const auto took = Clock::now() - begin;
        EXPECT_GE(took, 300ms);
        EXPECT_LT(took, 3s);
        // No time at all is no wait at all, not a wait without end.
        EXPECT_EQ(firststage::bus::nameHasOwner(daemon->address(), "org.pelarin.Test", 0ms),
                  Owner::NoAnswer);
    }
}

} // namespace

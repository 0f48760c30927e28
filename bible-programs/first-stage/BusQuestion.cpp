// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "BusQuestion.h"

#include "bible-programs/first-stage/BusWire.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace firststage::bus {
namespace {

constexpr std::uint32_t HelloSerial = 1;
constexpr std::uint32_t QuestionSerial = 2;
// The daemon's answer to AUTH is one short line.
constexpr std::size_t MaxAuthLine = 512;

using Clock = std::chrono::steady_clock;

class Connection {
public:
    explicit Connection(Clock::time_point deadline)
        : m_deadline(deadline)
    {
    }
    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // False when the socket cannot be made or is not there; `unreachable` tells a name that no
    // socket address can hold.
    bool open(const SocketAddress &address, bool &unreachable)
    {
        sockaddr_un socketAddress{};
        socketAddress.sun_family = AF_UNIX;
        const std::size_t offset = address.abstract ? 1 : 0;
        // A file name needs its NUL; an abstract one is counted by the length given.
        if (address.name.size() + offset + (address.abstract ? 0 : 1)
            > sizeof socketAddress.sun_path) {
            unreachable = true;
            return false;
        }
        std::memcpy(socketAddress.sun_path + offset, address.name.data(), address.name.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + address.name.size()
                                   + (address.abstract ? 0 : 1));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return false;
        // A daemon whose queue of new connections is full keeps connect waiting; not for ever.
        int result;
        do
            result = boundSends()
                ? ::connect(m_fd, reinterpret_cast<const sockaddr *>(&socketAddress), length)
                : -1;
        while (result < 0 && errno == EINTR);
        return result == 0;
    }

    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            if (!boundSends())
                return false;
            const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Reads what has come, waiting until the deadline for something to come.
    bool receive(std::string &into)
    {
        for (;;) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd wanted{m_fd, POLLIN, 0};
            const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            char chunk[4096];
            const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            into.append(chunk, static_cast<std::size_t>(got));
            return true;
        }
    }

private:
    // Lets a connect or send on the socket wait only for the time left; false when none is
    // left or the bound cannot be set (a zero bound would mean none at all).
    bool boundSends()
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - Clock::now());
        if (left.count() <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        const timeval bound{static_cast<time_t>(left.count() / 1000000),
                            static_cast<suseconds_t>(left.count() % 1000000)};
        return ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound) == 0;
    }

    Clock::time_point m_deadline;
    int m_fd = -1;
};

std::string hex(std::string_view text)
{
    constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        out += Digits[static_cast<unsigned char>(c) >> 4];
        out += Digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

} // namespace

Owner nameHasOwner(std::string_view addresses, std::string_view name,
                   std::chrono::milliseconds timeout, std::string_view whenOwned)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    // Each address in turn, as a D-Bus library tries them, until one connects.
    std::optional<Connection> bus;
    bool anyReachable = false;
    for (const SocketAddress &address : unixSocketAddresses(addresses)) {
        bool unreachable = false;
        bus.emplace(deadline);
        if (bus->open(address, unreachable))
            break;
        anyReachable = anyReachable || !unreachable;
        bus.reset();
    }
    if (!bus)
        return anyReachable ? Owner::NoAnswer : Owner::Unreachable;

    // The daemon knows who we are from the socket; EXTERNAL names the same user.
    using namespace std::string_literals;
    if (!bus->send("\0AUTH EXTERNAL "s + hex(std::to_string(::geteuid())) + "\r\n"))
        return Owner::NoAnswer;
    std::string received;
    std::size_t lineEnd;
    while ((lineEnd = received.find("\r\n")) == std::string::npos) {
        if (received.size() > MaxAuthLine || !bus->receive(received))
            return Owner::NoAnswer;
    }
    if (!received.starts_with("OK "))
        return Owner::NoAnswer;
    received.erase(0, lineEnd + 2);

    // The daemon takes messages in order, so the question may follow Hello unanswered.
    if (!bus->send("BEGIN\r\n" + busDaemonCall(HelloSerial, "Hello")
                   + busDaemonCall(QuestionSerial, "NameHasOwner", name)))
        return Owner::NoAnswer;
    for (;;) {
        Message message;
        std::size_t length = 0;
        switch (readMessage(received, message, length)) {
        case ReadResult::Bad:
            return Owner::NoAnswer;
        case ReadResult::NeedMore:
            if (!bus->receive(received))
                return Owner::NoAnswer;
            continue;
        case ReadResult::Complete:
            break;
        }
        // Between them come the answer to Hello and the daemon's NameAcquired signal.
        if (message.type == static_cast<std::uint8_t>(MessageType::Error)
            && (message.replySerial == HelloSerial || message.replySerial == QuestionSerial))
            return Owner::NoAnswer;
        if (message.replySerial == QuestionSerial
            && message.type == static_cast<std::uint8_t>(MessageType::MethodReturn)) {
            const std::optional<bool> owned = booleanReply(message);
            if (!owned)
                return Owner::NoAnswer;
            // The daemon reads what we sent before it sees the connection close.
            if (*owned && !whenOwned.empty())
                bus->send(whenOwned);
            return *owned ? Owner::Owned : Owner::Free;
        }
        received.erase(0, length);
    }
}

} // namespace firststage::bus

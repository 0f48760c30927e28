// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Just enough of the D-Bus wire format for a first stage to ask the bus daemon one question
// without a D-Bus library: every library costs a start that leaves at once more than the
// question itself. Plain C++, no I/O.

namespace firststage::bus {

// A Unix socket to connect to: a file, or a name in the abstract namespace (without its
// leading NUL).
struct SocketAddress {
    std::string name;
    bool abstract = false;

    bool operator==(const SocketAddress &) const = default;
};

// The entries of a D-Bus address list (as DBUS_SESSION_BUS_ADDRESS holds it, entries
// separated by ';') that are Unix sockets a client can connect to, in their order:
// "unix:path=..." or "unix:abstract=...", the value unescaped from %XX. An entry that is
// malformed (a bad escape, both keys, an empty value, a NUL in a path, no '=') is passed over,
// as are entries of other transports (tcp, launchd, autolaunch, listen-only ones such as
// unix:tmpdir).
std::vector<SocketAddress> unixSocketAddresses(std::string_view addresses);

// The bytes of a method call to the bus daemon (org.freedesktop.DBus at /org/freedesktop/DBus),
// little-endian, with serial `serial` and either no argument or one string argument.
std::string busDaemonCall(std::uint32_t serial, std::string_view member,
                          std::optional<std::string_view> argument = std::nullopt);

// The bytes of a call of org.freedesktop.Application.Activate(a{sv} platform_data) on object
// `path` of `destination`, little-endian, with serial `serial`, sent without waiting for an
// answer and without starting a program for the name: the freedesktop way of telling a
// program that runs already that the user asked for it again. `platformData` holds pairs of a
// key and a string value ("desktop-startup-id", "activation-token").
std::string activateCall(std::uint32_t serial, std::string_view destination, std::string_view path,
                         std::span<const std::pair<std::string, std::string>> platformData);

enum class MessageType : std::uint8_t { MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

// What a reader of replies needs of one message; the body points into the bytes it came from.
struct Message {
    std::uint8_t type = 0;
    bool bigEndian = false;
    std::uint32_t replySerial = 0; // 0 when the message has none
    std::string signature;         // of the body; empty when there is none
    std::string_view body;
};

// The most a message may take here, header and body: the daemon's answers to a first stage are
// far smaller, so anything larger is treated as a fault rather than buffered.
constexpr std::size_t MaxMessageSize = 64 * 1024;

enum class ReadResult { NeedMore, Bad, Complete };
// Reads the message at the front of `bytes`. Complete: `message` is filled and `length` is its
// size in bytes. NeedMore: the bytes end before the message does. Bad: not a message of
// protocol version 1 with header fields of the basic types that the daemon sends, or larger
// than MaxMessageSize; the stream cannot be read on.
ReadResult readMessage(std::string_view bytes, Message &message, std::size_t &length);

// The value of a reply whose body is one boolean; nothing for any other message.
std::optional<bool> booleanReply(const Message &message);

} // namespace firststage::bus

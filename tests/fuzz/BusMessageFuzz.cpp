// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Arbitrary bytes as what a bus daemon sends a first stage: a message is read only within the
// bytes given and within the size limit, reads the same with more bytes after it, and a
// shorter piece of it is never taken for a whole one. The same bytes as a bus address give
// socket names that are not empty, and file names without a NUL.

#include "bible-programs/first-stage/BusWire.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace firststage::bus;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    Message message;
    std::size_t length = 0;
    const ReadResult result = readMessage(bytes, message, length);
    if (result == ReadResult::Complete) {
        check(length >= 16 && length <= bytes.size() && length <= MaxMessageSize,
              "a message lies within the bytes and the limit");
        check(message.body.data() >= bytes.data()
                  && message.body.data() + message.body.size() == bytes.data() + length,
              "the body ends the message");

        const std::string longer = std::string(bytes) + "trailing";
        Message again;
        std::size_t againLength = 0;
        check(readMessage(longer, again, againLength) == ReadResult::Complete
                  && againLength == length && again.replySerial == message.replySerial
                  && again.signature == message.signature && again.body == message.body,
              "what follows a message does not change it");

        Message part;
        std::size_t partLength = 0;
        check(readMessage(bytes.substr(0, length - 1), part, partLength) != ReadResult::Complete,
              "a message cut short is not complete");
        booleanReply(message);
    }

    for (const SocketAddress &address : unixSocketAddresses(bytes))
        check(!address.name.empty()
                  && (address.abstract || address.name.find('\0') == std::string::npos),
              "a socket has a name, and a file name holds no NUL");
    return 0;
}

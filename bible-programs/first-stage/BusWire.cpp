// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "BusWire.h"

#include "platform/text/Ascii.h"

namespace firststage::bus {
namespace {

// Turns D-Bus addresses, calls and replies to and from bytes, without touching a socket. An
// address list becomes the Unix sockets worth trying; calls are laid out by one template that
// writes header, fields and body through a Writer; incoming bytes are parsed through a Reader that
// checks its bounds. Nothing is remembered between calls, so the caller keeps the receive buffer:
// it adds bytes and parses again on NeedMore, and drops the reported length after Complete. Both
// directions count alignment from the first byte of the message, so each Writer or Reader must
// start at an 8-byte boundary of it.
constexpr std::string_view Daemon = "org.freedesktop.DBus";
constexpr std::string_view DaemonPath = "/org/freedesktop/DBus";

// Header field codes.
constexpr std::uint8_t FieldPath = 1;
constexpr std::uint8_t FieldInterface = 2;
constexpr std::uint8_t FieldMember = 3;
constexpr std::uint8_t FieldReplySerial = 5;
constexpr std::uint8_t FieldDestination = 6;
constexpr std::uint8_t FieldSignature = 8;

// The fixed part of a header: byte order, type, flags, version, body length, serial, and the
// length of the header field array.
constexpr std::size_t FixedHeader = 16;

// Undoes the %XX escapes of an address value: "%2f" becomes 2 * 16 + 15 = 47, a slash. An escape
// that is cut short or has a non-hex digit voids the whole value.
std::optional<std::string> unescape(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            text += value[i];
            continue;
        }
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = platform::hexDigitValue(value[i + 1]);
        const int low = platform::hexDigitValue(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        text += static_cast<char>(high * 16 + low);
        // Together with the loop's own step this passes the three characters of the escape.
        i += 2;
    }
    return text;
}

// Reads one entry such as "unix:path=/run/bus,guid=ab". Nothing comes back for another transport,
// a pair without "=", a second path or abstract key, or an entry that has neither key.
std::optional<SocketAddress> unixEntry(std::string_view entry)
{
    constexpr std::string_view Unix = "unix:";
    if (!entry.starts_with(Unix))
        return std::nullopt;
    std::optional<SocketAddress> found;
    std::string_view rest = entry.substr(Unix.size());
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        // The test for npos matters: npos + 1 wraps to 0, so the last pair would be read again
        // without end.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = pair.substr(0, equals);
        // Other keys, such as guid, do not change where to connect; their values are not even
        // unescaped.
        if (key != "path" && key != "abstract")
            continue;
        const std::optional<std::string> value = unescape(pair.substr(equals + 1));
        // A file name ends at a NUL; a name in the abstract namespace may hold one.
        if (found || !value || value->empty()
            || (key == "path" && value->find('\0') != std::string::npos))
            return std::nullopt;
        found = SocketAddress{*value, key == "abstract"};
    }
    return found;
}

// Appends little-endian values, each aligned as the wire format wants it, counted from the
// message's first byte.
class Writer {
public:
    std::string bytes;

    void align(std::size_t boundary)
    {
        while (bytes.size() % boundary)
            bytes += '\0';
    }
    void byte(std::uint8_t value) { bytes += static_cast<char>(value); }
    void uint32(std::uint32_t value)
    {
        align(4);
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<std::uint8_t>(value >> shift));
    }
    // Overwrites four bytes that are already there, for lengths known only once what they measure
    // is written. `at` must be the aligned position where uint32 put its placeholder.
    void setUint32(std::size_t at, std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes[at++] = static_cast<char>(value >> shift);
    }
    // The length leaves out the closing NUL: "ab" is written as 2, 0, 0, 0, 'a', 'b', 0.
    void string(std::string_view text)
    {
        uint32(static_cast<std::uint32_t>(text.size()));
        bytes += text;
        byte(0);
    }
    // The length is a single byte, so this needs no alignment and holds at most 255 characters.
    void signature(std::string_view text)
    {
        byte(static_cast<std::uint8_t>(text.size()));
        bytes += text;
        byte(0);
    }
    // A field is a struct of a code and a variant, hence the 8-byte boundary and the type written
    // ahead of the value. Code and type take four bytes (code, 1, type, 0), so a string's length
    // follows without padding.
    void field(std::uint8_t code, char type, std::string_view value)
    {
        align(8);
        byte(code);
        signature(std::string_view(&type, 1));
        if (type == 'g')
            signature(value);
        else
            string(value);
    }
};

// Reads values at aligned offsets of one message; any read past its end makes it bad.
class Reader {
public:
    // Keeps only a view: the bytes must outlive the reader and the texts it returns.
    Reader(std::string_view bytes, bool bigEndian)
        : m_bytes(bytes)
        , m_bigEndian(bigEndian)
    {
    }

    // Once set, this stays set, and byte() then returns 0 without moving on. Callers can therefore
    // read several values and check once at the end.
    bool bad() const { return m_bad; }
    std::size_t offset() const { return m_offset; }

    // Rounds up to a multiple of the boundary: offset 13 with boundary 8 gives 20 / 8 * 8 = 16.
    void align(std::size_t boundary)
    {
        m_offset = (m_offset + boundary - 1) / boundary * boundary;
        if (m_offset > m_bytes.size())
            m_bad = true;
    }
    std::uint8_t byte()
    {
        if (m_bad || m_offset >= m_bytes.size()) {
            m_bad = true;
            return 0;
        }
        return static_cast<std::uint8_t>(m_bytes[m_offset++]);
    }
    // The bytes 1, 2, 0, 0 give 513 in little-endian order and 0x01020000 in big-endian order.
    std::uint32_t uint32()
    {
        align(4);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t next = byte();
            value = m_bigEndian ? value << 8 | next : value | next << (8 * i);
        }
        return value;
    }
    // A string or object path (32-bit length) or a signature (8-bit length), NUL included.
    std::string_view text(bool shortLength)
    {
        const std::uint32_t size = shortLength ? byte() : uint32();
        // Uses >= because the NUL needs a byte too: a size of 3 with 3 bytes left is bad. Testing
        // m_bad first keeps the subtraction from wrapping, as align() can leave the offset past
        // the end.
        if (m_bad || size >= m_bytes.size() - m_offset) {
            m_bad = true;
            return {};
        }
        const std::string_view value = m_bytes.substr(m_offset, size);
        m_offset += size;
        if (byte() != 0)
            m_bad = true;
        return value;
    }

private:
    std::string_view m_bytes;
    bool m_bigEndian;
    std::size_t m_offset = 0;
    bool m_bad = false;
};

} // namespace

// Keeps the order of the list, which is the order in which nameHasOwner tries the sockets. An
// unusable entry is left out without spoiling the others, so the result may be empty.
std::vector<SocketAddress> unixSocketAddresses(std::string_view addresses)
{
    std::vector<SocketAddress> found;
    while (!addresses.empty()) {
        const std::size_t semicolon = addresses.find(';');
        const std::string_view entry = addresses.substr(0, semicolon);
        addresses = semicolon == std::string_view::npos ? std::string_view()
                                                        : addresses.substr(semicolon + 1);
        if (std::optional<SocketAddress> address = unixEntry(entry))
            found.push_back(std::move(*address));
    }
    return found;
}

namespace {

// Both callers fill this by position, so reordering the string members would still compile but
// send them in the wrong fields.
struct CallHeader {
    std::uint8_t flags = 0;
    std::uint32_t serial = 0;
    std::string_view destination, path, interface, member, signature;
};

// A method call: the header, then what `body` writes, with both lengths filled in.
template <typename Body>
std::string methodCall(const CallHeader &header, Body body)
{
    Writer message;
    message.byte('l');
    message.byte(static_cast<std::uint8_t>(MessageType::MethodCall));
    message.byte(header.flags);
    message.byte(1); // protocol version
    // The placeholders land at offsets 4 and 12, with the serial at 8 between them, so the fields
    // start at 16, which is FixedHeader.
    const std::size_t bodyLength = message.bytes.size();
    message.uint32(0);
    message.uint32(header.serial);
    const std::size_t fieldsLength = message.bytes.size();
    message.uint32(0);
    message.field(FieldPath, 'o', header.path);
    message.field(FieldDestination, 's', header.destination);
    message.field(FieldInterface, 's', header.interface);
    message.field(FieldMember, 's', header.member);
    if (!header.signature.empty())
        message.field(FieldSignature, 'g', header.signature);
    // Must come before the padding, which the array length does not count: fields ending at byte
    // 109 give 93, and the body then starts at 112.
    message.setUint32(fieldsLength, static_cast<std::uint32_t>(message.bytes.size() - FixedHeader));
    message.align(8);
    const std::size_t start = message.bytes.size();
    body(message);
    message.setUint32(bodyLength, static_cast<std::uint32_t>(message.bytes.size() - start));
    return message.bytes;
}

} // namespace

// Without an argument the signature is empty, so its field is left out and the body length stays
// 0. An argument that is present but empty is still sent as a string.
std::string busDaemonCall(std::uint32_t serial, std::string_view member,
                          std::optional<std::string_view> argument)
{
    // Flags 0: a reply is wanted.
    return methodCall({0, serial, Daemon, DaemonPath, Daemon, member, argument ? "s" : ""},
                      [&](Writer &body) {
                          if (argument)
                              body.string(*argument);
                      });
}

std::string activateCall(std::uint32_t serial, std::string_view destination, std::string_view path,
                         std::span<const std::pair<std::string, std::string>> platformData)
{
    // Nobody waits for an answer, and the bus is not to start a program for a destination without
    // an owner.
    constexpr std::uint8_t NoReplyExpected = 0x1, NoAutoStart = 0x2;
    return methodCall({NoReplyExpected | NoAutoStart, serial, destination, path,
                       "org.freedesktop.Application", "Activate", "a{sv}"},
                      [&](Writer &body) {
                          // Taken before uint32 aligns, which is right only because a body starts
                          // at an 8-byte boundary.
                          const std::size_t length = body.bytes.size();
                          body.uint32(0);
                          // The entries begin at the next 8-byte boundary, also when
                          // there are none; the length counts from there.
                          body.align(8);
                          const std::size_t first = body.bytes.size();
                          for (const auto &[key, value] : platformData) {
                              body.align(8);
                              body.string(key);
                              // The value is a variant, so its own type precedes it.
                              body.signature("s");
                              body.string(value);
                          }
                          // Padding between entries is counted, but the gap between the length and
                          // the first entry is not; an empty map gives 0.
                          body.setUint32(length,
                                         static_cast<std::uint32_t>(body.bytes.size() - first));
                      });
}

// Takes one message from the front of `bytes`, which may hold less or more than that. `message`
// and `length` are set only on Complete.
ReadResult readMessage(std::string_view bytes, Message &message, std::size_t &length)
{
    // The first byte alone can already rule out D-Bus, so a wrong one is refused without waiting
    // for a full header.
    if (bytes.size() < FixedHeader)
        return bytes.empty() || bytes[0] == 'l' || bytes[0] == 'B' ? ReadResult::NeedMore
                                                                   : ReadResult::Bad;
    if ((bytes[0] != 'l' && bytes[0] != 'B') || bytes[3] != 1)
        return ReadResult::Bad;
    const bool bigEndian = bytes[0] == 'B';
    Reader fixed(bytes.substr(0, FixedHeader), bigEndian);
    fixed.uint32(); // byte order, type, flags, version
    // Kept in 64 bits so that two lengths near the 32-bit limit cannot wrap when added and slip
    // under the size check.
    const std::uint64_t bodySize = fixed.uint32();
    fixed.uint32(); // serial
    const std::uint64_t fieldsSize = fixed.uint32();
    // The body starts at the next multiple of 8: 61 bytes of fields end at 77, so it starts at 80,
    // and 4 bytes of body make a total of 84.
    const std::uint64_t bodyStart = (FixedHeader + fieldsSize + 7) / 8 * 8;
    const std::uint64_t total = bodyStart + bodySize;
    // Checked before the length of the input, so that an oversized message is refused at once
    // instead of being waited for.
    if (total > MaxMessageSize)
        return ReadResult::Bad;
    if (bytes.size() < total)
        return ReadResult::NeedMore;

    Message read;
    read.type = static_cast<std::uint8_t>(bytes[1]);
    read.bigEndian = bigEndian;
    // Starts at the message's first byte, not at the fields, to keep alignment right, and ends
    // with the fields so that none can run into the body.
    Reader fields(bytes.substr(0, FixedHeader + fieldsSize), bigEndian);
    for (int i = 0; i < 4; ++i)
        fields.uint32();
    while (!fields.bad() && fields.offset() < FixedHeader + fieldsSize) {
        fields.align(8);
        const std::uint8_t code = fields.byte();
        const std::string_view type = fields.text(true);
        if (type == "u") {
            const std::uint32_t value = fields.uint32();
            if (code == FieldReplySerial)
                read.replySerial = value;
        } else if (type == "s" || type == "o") {
            // Read only to step over it.
            fields.text(false);
        } else if (type == "g") {
            const std::string_view signature = fields.text(true);
            if (code == FieldSignature)
                read.signature = signature;
        } else {
            // The daemon sends no field of another type. One that cannot be skipped without
            // reading its type makes the stream unreadable: the question then has no answer,
            // and the real program asks with a library of its own.
            return ReadResult::Bad;
        }
    }
    if (fields.bad())
        return ReadResult::Bad;
    read.body =
        bytes.substr(static_cast<std::size_t>(bodyStart), static_cast<std::size_t>(bodySize));
    message = std::move(read);
    length = static_cast<std::size_t>(total);
    return ReadResult::Complete;
}

// A D-Bus boolean travels as a 32-bit number that may only be 0 or 1. Nothing comes back for
// another value, type or size, which the caller must keep apart from false.
std::optional<bool> booleanReply(const Message &message)
{
    if (message.type != static_cast<std::uint8_t>(MessageType::MethodReturn)
        || message.signature != "b" || message.body.size() != 4)
        return std::nullopt;
    Reader body(message.body, message.bigEndian);
    const std::uint32_t value = body.uint32();
    if (value > 1)
        return std::nullopt;
    return value == 1;
}

} // namespace firststage::bus

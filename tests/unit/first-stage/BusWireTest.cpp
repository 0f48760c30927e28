// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/first-stage/BusWire.h"
#include "tests/support/DaemonReplies.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using namespace tests::daemon;
using firststage::bus::Message;
using firststage::bus::MessageType;
using firststage::bus::ReadResult;
using firststage::bus::SocketAddress;

// Checks the first stage's own handling of the bus protocol on fixed bytes, with no daemon
// running. Address lists are turned into the sockets to try, recorded daemon replies are read one
// after another, and calls built here are read back by the same reader. Damaged messages are made
// by overwriting bytes of the recorded boolean answer. The reader's three results are kept apart
// throughout: a complete message with its length, a need for more bytes, and a message that is
// refused.
struct AddressCase {
    const char *name;
    std::string_view addresses;
    // Compared as a whole, so the order of the entries counts as well. An empty list means that no
    // entry of the address can be used.
    std::vector<SocketAddress> expected;
};

class UnixSocketAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(UnixSocketAddresses, AreTheEntriesThatAUnixSocketReaches)
{
    EXPECT_EQ(firststage::bus::unixSocketAddresses(GetParam().addresses), GetParam().expected);
}

// Escapes are decoded only after the list is split: in a%20b%2cc%3B the decoded comma and
// semicolon belong to the path and separate nothing. Hex digits count in either letter case. A
// malformed entry drops out alone, and the entries after it still count.
INSTANTIATE_TEST_SUITE_P(
    BusWire, UnixSocketAddresses,
    testing::Values(
        AddressCase{"UserBus", "unix:path=/run/user/1000/bus", {{"/run/user/1000/bus"}}},
        AddressCase{
            "PrivateBusWithGuid", "unix:path=/tmp/dbus-2yTT,guid=4428001d", {{"/tmp/dbus-2yTT"}}},
        AddressCase{"Abstract", "unix:guid=1,abstract=/tmp/dbus-Ab", {{"/tmp/dbus-Ab", true}}},
        AddressCase{"Escaped", "unix:path=/tmp/a%20b%2cc%3B", {{"/tmp/a b,c;"}}},
        AddressCase{"AbstractWithNul", "unix:abstract=a%00b", {{std::string("a\0b", 3), true}}},
        AddressCase{"InOrder", "unix:path=/gone;unix:abstract=/live", {{"/gone"}, {"/live", true}}},
        AddressCase{"AfterAnotherTransport", "tcp:host=localhost,port=4;unix:path=/b", {{"/b"}}},
        AddressCase{"AfterAListenOnlyEntry", "unix:tmpdir=/tmp;unix:path=/c", {{"/c"}}},
        AddressCase{"AfterAMalformedEntry", "unix:path=/a%zz;unix:path=/d", {{"/d"}}},
        AddressCase{"Empty", "", {}},
        AddressCase{"OnlyOtherTransports", "tcp:host=h,port=1;autolaunch:", {}},
        AddressCase{"ListenOnly", "unix:tmpdir=/tmp", {}},
        AddressCase{"EmptyPath", "unix:path=", {}},
        AddressCase{"PathAndAbstract", "unix:path=/a,abstract=b", {}},
        AddressCase{"EscapeCutShort", "unix:path=/a%2", {}},
        // A file name would end at the NUL, and another socket would be reached.
        AddressCase{"PathWithNul", "unix:path=/tmp/x%00y", {}},
        AddressCase{"KeyWithoutValue", "unix:path=/a,guid", {}},
        AddressCase{"NoTransport", "path=/a", {}}),
    tests::RowName());

ReadResult read(std::string_view bytes, Message &message, std::size_t &length)
{
    return firststage::bus::readMessage(bytes, message, length);
}

TEST(BusWire, ReadsTheDaemonsRepliesOneAfterAnother)
{
    // The sizes cut the recording into its three messages, and answerWith() finds the last one by
    // them, so they must add up to the whole.
    ASSERT_EQ(DaemonReplies.size(), HelloReplySize + SignalSize + AnswerSize);
    std::string_view rest = DaemonReplies;
    const struct {
        MessageType type;
        // The serial of the call being answered; the signal answers none and reads as 0.
        std::uint32_t replySerial;
        const char *signature;
        std::size_t size;
    } expected[] = {{MessageType::MethodReturn, 1, "s", HelloReplySize},
                    {MessageType::Signal, 0, "s", SignalSize},
                    {MessageType::MethodReturn, 2, "b", AnswerSize}};
    Message message;
    for (const auto &e : expected) {
        std::size_t length = 0;
        ASSERT_EQ(read(rest, message, length), ReadResult::Complete);
        EXPECT_EQ(message.type, static_cast<std::uint8_t>(e.type));
        EXPECT_EQ(message.replySerial, e.replySerial);
        EXPECT_EQ(message.signature, e.signature);
        EXPECT_EQ(length, e.size);
        // The reported length is the only thing that finds the next message; a wrong one would
        // start the next read in the middle of a message.
        rest.remove_prefix(length);
    }
    // After the loop, `message` still holds the last reply, the one with the boolean.
    EXPECT_EQ(firststage::bus::booleanReply(message), true);
    EXPECT_TRUE(rest.empty());
}

TEST(BusWire, ABigEndianAnswerReadsTheSame)
{
    Message message;
    std::size_t length = 0;
    ASSERT_EQ(read(BigEndianAnswer, message, length), ReadResult::Complete);
    EXPECT_EQ(length, BigEndianAnswer.size());
    // Read in the wrong byte order, this 2 would come out as 33554432.
    EXPECT_EQ(message.replySerial, 2u);
    EXPECT_EQ(firststage::bus::booleanReply(message), true);
}

TEST(BusWire, AMessageCutShortNeedsMore)
{
    // Tries each cut from no bytes at all to one short of the first reply, so cuts inside the
    // fixed header, the fields and the body all ask for more.
    for (std::size_t size = 0; size < HelloReplySize; ++size) {
        Message message;
        std::size_t length = 0;
        EXPECT_EQ(read(DaemonReplies.substr(0, size), message, length), ReadResult::NeedMore)
            << size << " bytes";
    }
}

// Gives a copy of the boolean answer with `bytes` written over it from offset `at`. As many bytes
// go as come, so the other offsets stay valid as long as the change ends within the answer. A zero
// byte needs a literal with the sv suffix: a plain one would end at the NUL and change nothing.
std::string answerWith(std::size_t at, std::string_view bytes)
{
    std::string answer(DaemonReplies.substr(HelloReplySize + SignalSize));
    answer.replace(at, bytes.size(), bytes);
    return answer;
}

struct FaultCase {
    const char *name;
    std::string bytes;
};

class BadMessage : public testing::TestWithParam<FaultCase> {};

TEST_P(BadMessage, IsNotReadOn)
{
    Message message;
    std::size_t length = 0;
    // Bad and not NeedMore, or a caller would wait for bytes that cannot mend the message. The
    // bytes 00 00 01 00 at offset 4 make the body length 65536, which is refused at once although
    // that body has not arrived.
    EXPECT_EQ(read(GetParam().bytes, message, length), ReadResult::Bad);
}

// Offsets into the answer: its header fields start at 16; the first (destination) has its
// type at 18 and the length of its value at 20; the body's signature is at 45.
INSTANTIATE_TEST_SUITE_P(BusWire, BadMessage,
                         testing::Values(FaultCase{"UnknownByteOrder", answerWith(0, "x")},
                                         FaultCase{"OtherProtocolVersion", answerWith(3, "\x02")},
                                         FaultCase{"LargerThanAnyAnswer",
                                                   answerWith(4, "\x00\x00\x01\x00"sv)},
                                         FaultCase{"FieldOfAContainerType", answerWith(18, "v")},
                                         FaultCase{"StringPastTheFields", answerWith(20, "\x40")},
                                         FaultCase{"StringWithoutItsNul", answerWith(28, "x")}),
                         tests::RowName());

TEST(BusWire, OnlyAReturnOfOneBooleanIsABooleanReply)
{
    // The boolean is the last four bytes, low byte first, so changing the first of them turns 1
    // into 0 or 2.
    const std::size_t body = AnswerSize - 4;
    const struct {
        const char *name;
        std::string bytes;
        std::optional<bool> expected;
    } cases[] = {{"False", answerWith(body, "\x00"sv), false},
                 {"NotABoolean", answerWith(body, "\x02"), std::nullopt},
                 {"AnError", answerWith(1, "\x03"), std::nullopt},
                 {"AnotherSignature", answerWith(45, "u"), std::nullopt}};
    for (const auto &c : cases) {
        Message message;
        std::size_t length = 0;
        // These messages are well formed and must still read as complete; only booleanReply()
        // turns them down. The signature "u" is also a four-byte value, so the body still fits it.
        ASSERT_EQ(read(c.bytes, message, length), ReadResult::Complete) << c.name;
        EXPECT_EQ(firststage::bus::booleanReply(message), c.expected) << c.name;
    }
}

TEST(BusWire, ACallToTheDaemonReadsBackWithItsArgument)
{
    const std::string call =
        firststage::bus::busDaemonCall(7, "NameHasOwner", "org.pelarin.Dde.QVWIN");
    Message message;
    std::size_t length = 0;
    ASSERT_EQ(read(call, message, length), ReadResult::Complete);
    EXPECT_EQ(length, call.size());
    EXPECT_EQ(message.type, static_cast<std::uint8_t>(MessageType::MethodCall));
    EXPECT_EQ(message.signature, "s");
    // 0x15 is 21, the length of the name without its closing NUL, which still follows in the body:
    // 4 + 21 + 1 = 26 bytes.
    EXPECT_EQ(message.body, "\x15\x00\x00\x00org.pelarin.Dde.QVWIN\x00"sv);

    const std::string hello = firststage::bus::busDaemonCall(1, "Hello");
    // Read into the same `message` on purpose: the signature and body of the call before must not
    // linger when the new one has neither.
    ASSERT_EQ(read(hello, message, length), ReadResult::Complete);
    EXPECT_EQ(length, hello.size());
    EXPECT_EQ(message.signature, "");
    EXPECT_TRUE(message.body.empty());
}

} // namespace

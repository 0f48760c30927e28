// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Arbitrary calls from three peers to a server of topic VERSES, and peers leaving the bus:
// every answer, and what reaches the served program, must be what a reference of the rules in
// docs/dde-over-dbus.md gives, and the server must keep no more than that reference keeps.

#include "platform/dde/DdeNames.h"
#include "platform/dde/DdeServerState.h"
#include "reading/GoToMacro.h"

#include <QDBusObjectPath>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Aborts instead of returning a failure, since the fuzzer takes the crash as the sign to keep the
// input. Unlike assert, it also works in a build with NDEBUG.
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

const QString ServerPath = QString::fromLatin1(platform::DdeServerPath);
const QString Prefix = QString::fromLatin1(platform::DdeConversationPathPrefix);
const QString ServerInterface = QString::fromLatin1(platform::DdeServerInterface);
const QString ConversationInterface = QString::fromLatin1(platform::DdeConversationInterface);
const std::array<QString, 3> Peers{QStringLiteral(":1.1"), QStringLiteral(":1.2"),
                                   QStringLiteral(":1.3")};

// The rules, kept apart from the server's own bookkeeping.
struct Reference {
    // A path has one owner, while a peer may own several paths; Connect adds an entry, Terminate
    // or the peer's leaving removes it.
    std::map<QString, QString> owners; // conversation path -> peer

    // Counts by scanning the owners, so there is no second tally that could drift from the map.
    int held(const QString &peer) const
    {
        int n = 0;
        for (const auto &[path, owner] : owners)
            n += owner == peer;
        return n;
    }

    // Folds ASCII letters only: "vErSeS" matches, but a long s (U+017F), which Unicode folding
    // would turn into S, stays as it is and is refused.
    static bool isVerses(const QString &topic)
    {
        std::string folded = topic.toStdString();
        for (char &c : folded)
            c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        return folded == "VERSES";
    }
};

// Filled by the topic's callback. The count shows whether a call got through, and the bytes
// whether it got through unchanged.
struct Executes {
    int seen = 0;
    QByteArray last;
};

QString pick(FuzzedDataProvider &in, const std::vector<QString> &usual)
{
    // The range runs one past the last index: with three usual values, 0 to 2 choose one of them
    // and 3 takes free text of at most 64 bytes.
    const std::size_t i = in.ConsumeIntegralInRange<std::size_t>(0, usual.size());
    return i < usual.size() ? usual[i] : QString::fromStdString(in.ConsumeRandomLengthString(64));
}

// Arguments of the signature, with made-up values, as the bus would deliver them.
QVariantList argumentsOf(FuzzedDataProvider &in, const QString &signature)
{
    QVariantList arguments;
    for (qsizetype i = 0; i < signature.size(); ++i) {
        // "ay" is one argument of two characters, hence the extra step: "ayuu" gives a byte array
        // and two numbers. At the end of the signature mid() just returns less.
        if (signature.mid(i, 2) == QLatin1String("ay")) {
            const std::string bytes = in.ConsumeRandomLengthString(96);
            arguments.append(QByteArray(bytes.data(), qsizetype(bytes.size())));
            ++i;
        } else if (signature[i] == QLatin1Char('u')) {
            // A random 32-bit number would hardly ever hit the one accepted format, so about half
            // the draws are 1.
            arguments.append(in.ConsumeBool() ? 1u : in.ConsumeIntegral<quint32>());
        } else {
            arguments.append(pick(in, {QStringLiteral("VERSES"), QStringLiteral("verses")}));
        }
    }
    return arguments;
}

// The callback and the reference both judge data with this, so a mismatch between them points at
// the server's handling and not at the parser.
bool isGoTo(const QByteArray &bytes)
{
    return reading::readingFromGoTo(std::string_view(bytes.constData(), bytes.size())).has_value();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    platform::DdeServerState state;
    Executes executes;
    // Registered in mixed case while the peers mostly ask for VERSES or verses, so a Connect
    // succeeds only if the server ignores case.
    state.addTopic(
        QStringLiteral("Verses"),
        [&](const QByteArray &bytes, quint32 format) {
            // Counted before the verdict, so data that the program turns down still counts as
            // having reached it.
            ++executes.seen;
            executes.last = bytes;
            return format == platform::CF_TEXT && isGoTo(bytes);
        },
        platform::CF_TEXT);
    Reference reference;
    // Paths stay here after their conversation ends, so later calls also try dead ones.
    std::vector<QString> issued; // every conversation path the server gave out

    // Each round draws at least one byte, so the loop ends. If the data runs out within a round,
    // the remaining draws give their lowest value or an empty string.
    while (in.remaining_bytes() > 0) {
        const QString &sender = Peers[in.ConsumeIntegralInRange<std::size_t>(0, Peers.size() - 1)];
        if (in.ConsumeIntegralInRange(0, 15) == 0) {
            state.peerLeft(sender);
            std::erase_if(reference.owners,
                          [&](const auto &entry) { return entry.second == sender; });
            check(!state.holdsConversations(sender), "a peer that left holds nothing");
            continue;
        }

        // "1" may be tried before it is given out, and "01" is the same number written
        // differently. The reference compares paths as text, so owning one does not give the
        // other.
        std::vector<QString> paths{ServerPath, Prefix + QStringLiteral("1"),
                                   Prefix + QStringLiteral("01")};
        paths.insert(paths.end(), issued.begin(), issued.end());
        platform::DdeCall call;
        call.sender = sender;
        call.path = pick(in, paths);
        call.interface = pick(in, {ServerInterface, ConversationInterface});
        call.member = pick(
            in,
            {QStringLiteral("Connect"), QStringLiteral("Execute"), QStringLiteral("Terminate")});
        // Signatures as the bus delivers them, of the types these calls use.
        static const std::array<QString, 7> Signatures{
            QStringLiteral("s"),  QStringLiteral("ayu"),  QString(),           QStringLiteral("u"),
            QStringLiteral("ay"), QStringLiteral("ayuu"), QStringLiteral("su")};
        call.signature =
            Signatures[in.ConsumeIntegralInRange<std::size_t>(0, Signatures.size() - 1)];
        // Built from the signature, so once a rule below has matched the signature, at(0) and
        // at(1) exist and have the right type.
        call.arguments = argumentsOf(in, call.signature);

        // What the rules say.
        using Kind = platform::DdeAnswer::Kind;
        Kind kind = Kind::NotOurs;
        QString errorName;
        bool reachesProgram = false;
        bool opens = false;
        const auto owned = reference.owners.find(call.path);
        if (call.path == ServerPath) {
            if (call.interface == ServerInterface && call.member == QLatin1String("Connect")
                && call.signature == QLatin1String("s")) {
                // The topic is judged before the limit: a peer that already holds the maximum and
                // asks for an unknown topic is told that the topic is refused.
                kind = Kind::Error;
                if (!Reference::isVerses(call.arguments.at(0).toString()))
                    errorName = QString::fromLatin1(platform::DdeErrorTopicRefused);
                else if (reference.held(sender) == platform::DdeMaxConversationsPerPeer)
                    errorName = QString::fromLatin1(platform::DdeErrorTooManyConversations);
                else
                    kind = Kind::Reply, opens = true;
            }
        } else if (call.path.startsWith(Prefix) && call.interface == ConversationInterface) {
            // Ownership comes before member and signature. An unknown member on another peer's
            // path gives the no-conversation error; on the sender's own path it is not ours.
            kind = Kind::Error;
            if (owned == reference.owners.end() || owned->second != sender) {
                errorName = QString::fromLatin1(platform::DdeErrorNoConversation);
            } else if (call.member == QLatin1String("Execute")
                       && call.signature == QLatin1String("ayu")) {
                const QByteArray bytes = call.arguments.at(0).toByteArray();
                // Data of exactly the maximum size still goes through; one byte more gets the
                // not-processed error without the program seeing it.
                reachesProgram = bytes.size() <= platform::DdeMaxExecuteSize;
                const bool processed = reachesProgram
                    && call.arguments.at(1).toUInt() == platform::CF_TEXT && isGoTo(bytes);
                if (processed)
                    kind = Kind::Reply;
                else
                    errorName = QString::fromLatin1(platform::DdeErrorNotProcessed);
            } else if (call.member == QLatin1String("Terminate") && call.signature.isEmpty()) {
                kind = Kind::Reply;
                reference.owners.erase(owned);
            } else {
                kind = Kind::NotOurs;
            }
        }

        // The callback has to run within handle() for this comparison to hold, and a second
        // delivery of the same execute would break it too.
        const int seenBefore = executes.seen;
        const platform::DdeAnswer answer = state.handle(call);
        check(answer.kind == kind, "the kind of answer");
        check(answer.errorName == errorName, "the error name");
        check(executes.seen == seenBefore + (reachesProgram ? 1 : 0), "what reaches the program");
        if (reachesProgram)
            check(executes.last == call.arguments.at(0).toByteArray(),
                  "the execute's data as sent");
        // The server picks the path, so the reference cannot predict it; it checks its form and
        // that nobody owns it, then adopts it.
        if (opens) {
            check(answer.arguments.size() == 2
                      && answer.arguments.at(0).toUInt() == platform::CF_TEXT,
                  "a connect reports the topic's format");
            const QString path = answer.arguments.at(1).value<QDBusObjectPath>().path();
            check(path.startsWith(Prefix) && !reference.owners.contains(path),
                  "a new conversation has a path of its own");
            reference.owners.emplace(path, sender);
            issued.push_back(path);
        }
        check(state.conversationCount() == qsizetype(reference.owners.size()),
              "the server keeps the conversations the rules keep");
        // The total alone would miss a conversation booked to the wrong peer, so each peer is
        // compared as well.
        for (const QString &peer : Peers)
            check(state.holdsConversations(peer) == (reference.held(peer) > 0),
                  "who holds conversations");
    }
    return 0;
}

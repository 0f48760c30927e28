// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// A start that finds the served program running hands it the user's action: the first
// stage's Activate, written without a D-Bus library, as the served program reads it.

#include "bible-programs/served/Activation.h"
#include "bible-programs/first-stage/BusQuestion.h"
#include "bible-programs/first-stage/BusWire.h"
#include "reading/ServiceNames.h"
#include "tests/support/Poll.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Plays both sides of a handed-over start in one process: an ActivationServer on a named Qt
// connection, and the first stage's question, which goes to the same bus by its address and
// carries a prepared Activate call. What the server reads lands in `got` through its callback and
// is compared with what was sent. A name that nobody owns must leave `got` empty.
TEST(Activation, TheRunningProgramGetsWhatTheStartWasHanded)
{
    const QString name = QStringLiteral("org.pelarin.Test.Activated");
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("activated"));
    std::optional<served::ActivationRequest> got;
    served::ActivationServer server(
        [&got](const served::ActivationRequest &request) { got = request; });
    // The object goes onto the connection before the name is claimed, so whoever finds the name
    // owned finds the object too.
    ASSERT_TRUE(server.registerOn(bus));
    ASSERT_TRUE(bus.registerService(name));
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");

    struct Case {
        const char *name;
        Entries data;
        QString startupId, token;
    };
    // The second case puts the token behind the ID, so its place on the wire depends on the ID's
    // length. The third sends no entries and must still arrive, as a request with both fields
    // empty.
    const Case cases[] = {
        {"startup ID",
         {{"desktop-startup-id", "pelarin-7-1_TIME4000000000"}},
         QStringLiteral("pelarin-7-1_TIME4000000000"),
         {}},
        {"both, the ID of odd length",
         {{"desktop-startup-id", "x_TIME1"}, {"activation-token", "wayland-token-123"}},
         QStringLiteral("x_TIME1"),
         QStringLiteral("wayland-token-123")},
        {"nothing known", {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the request of the case before would end the poll at once.
        got.reset();
        const std::string call =
            firststage::bus::activateCall(3, name.toStdString(), reading::ActivationPath, c.data);
        // The daemon answers the ownership question itself, so this blocking call can succeed
        // before the poll below lets this thread handle the Activate.
        ASSERT_EQ(firststage::bus::nameHasOwner(address, name.toStdString(), 5s, call),
                  firststage::bus::Owner::Owned);
        ASSERT_TRUE(tests::pollUntil(5s, [&] {
            QCoreApplication::processEvents();
            return got.has_value();
        }));
        EXPECT_EQ(got->startupId, c.startupId);
        EXPECT_EQ(got->activationToken, c.token);
    }
    // A name without an owner is not called.
    got.reset();
    EXPECT_EQ(firststage::bus::nameHasOwner(
                  address, "org.pelarin.Test.Nobody", 5s,
                  firststage::bus::activateCall(3, "org.pelarin.Test.Nobody",
                                                reading::ActivationPath, Entries{})),
              firststage::bus::Owner::Free);
    // Gives a call sent by mistake its chance to arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(got.has_value());
    QDBusConnection::disconnectFromBus(QStringLiteral("activated"));
}

} // namespace

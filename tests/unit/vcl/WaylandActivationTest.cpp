// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/vcl/WaylandActivation.h"

#include "xdg-activation-v1-server-protocol.h"

#include <gtest/gtest.h>

#include <wayland-client.h>
#include <wayland-server.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <sys/socket.h>

namespace {

using namespace std::chrono_literals;

// Checks how platform::activationToken asks a Wayland compositor for an activation token, against
// a server inside the test process. FakeCompositor joins server and client by a socket pair and
// serves its end on a thread of its own, while the test drives the client end. The requests of a
// token object fill a shared record under a mutex, and the commit request draws an answer only in
// the mode that answers. Each test binds the seat first, asks for a token, then checks the result
// together with the record or the time taken.
enum class Activation { Answers, NeverAnswers, NotOffered };

// A compositor on a thread of its own with one client connection: a seat, and the activation
// protocol as `activation` says. It records what a token was asked for.
class FakeCompositor {
public:
    // The thread starts last: until then the constructor alone touches the server, which
    // libwayland does not guard against use from two threads. If the socket pair fails, the client
    // stays null and no thread starts; the tests stop at their ASSERT_NE.
    explicit FakeCompositor(Activation activation)
        : m_activation(activation)
        , m_server(wl_display_create())
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return;
        wl_global_create(m_server, &wl_seat_interface, 1, this,
                         [](wl_client *client, void *, std::uint32_t version, std::uint32_t id) {
                             // A bare resource without request handlers: the client may name this
                             // seat in a request to another object but must send it none.
                             wl_resource_create(client, &wl_seat_interface,
                                                static_cast<int>(version), id);
                         });
        if (activation != Activation::NotOffered)
            wl_global_create(m_server, &xdg_activation_v1_interface, 1, this, &bindActivation);
        wl_client_create(m_server, fds[0]);
        m_client = wl_display_connect_to_fd(fds[1]);
        m_thread = std::thread([this] {
            wl_event_loop *loop = wl_display_get_event_loop(m_server);
            while (!m_stop) {
                // Waits 10 ms at most, so that m_stop is noticed even when the client is silent.
                // The flush after it sends the events that the handlers queued.
                wl_event_loop_dispatch(loop, 10);
                wl_display_flush_clients(m_server);
            }
        });
    }

    ~FakeCompositor()
    {
        // The client leaves first, then the thread ends, and only after the join is the server
        // taken down, since the thread uses it up to its last turn.
        if (m_client)
            wl_display_disconnect(m_client);
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        wl_display_destroy_clients(m_server);
        wl_display_destroy(m_server);
    }

    wl_display *client() const { return m_client; }

    // The client's own seat, bound as Qt binds its.
    wl_seat *seat()
    {
        struct Found {
            std::uint32_t name = 0;
        } found;
        static constexpr wl_registry_listener Listener{
            [](void *data, wl_registry *, std::uint32_t name, const char *interface,
               std::uint32_t) {
                if (std::strcmp(interface, wl_seat_interface.name) == 0)
                    static_cast<Found *>(data)->name = name;
            },
            [](void *, wl_registry *, std::uint32_t) {}};
        wl_registry *registry = wl_display_get_registry(m_client);
        wl_registry_add_listener(registry, &Listener, &found);
        // Returns once the server has handled the registry request, by which time the listener has
        // seen the globals and found.name is set. The listener writes to a local of this method,
        // so the registry is destroyed before the method returns.
        wl_display_roundtrip(m_client);
        auto *seat =
            static_cast<wl_seat *>(wl_registry_bind(registry, found.name, &wl_seat_interface, 1));
        wl_registry_destroy(registry);
        return seat;
    }

    struct Asked {
        std::uint32_t serial = 0;
        bool seat = false;
        std::string appId;
    };
    Asked asked()
    {
        // The caller gets a copy taken under the lock, because the server thread writes the
        // record.
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }

private:
    static void bindActivation(wl_client *client, void *data, std::uint32_t version,
                               std::uint32_t id)
    {
        static constexpr struct xdg_activation_v1_interface Requests {
            [](wl_client *, wl_resource *resource) { wl_resource_destroy(resource); },
                [](wl_client *owner, wl_resource *resource, std::uint32_t tokenId) {
                    wl_resource *token =
                        wl_resource_create(owner, &xdg_activation_token_v1_interface, 1, tokenId);
                    // The token inherits the pointer that wl_global_create was given, which is how
                    // self() gets from a bare resource back to the compositor.
                    wl_resource_set_implementation(token, &TokenRequests,
                                                   wl_resource_get_user_data(resource), nullptr);
                },
                [](wl_client *, wl_resource *, const char *, wl_resource *) {}
        };
        wl_resource *resource =
            wl_resource_create(client, &xdg_activation_v1_interface, static_cast<int>(version), id);
        wl_resource_set_implementation(resource, &Requests, data, nullptr);
    }

    static FakeCompositor *self(wl_resource *resource)
    {
        return static_cast<FakeCompositor *>(wl_resource_get_user_data(resource));
    }

    static const struct xdg_activation_token_v1_interface TokenRequests;

    Activation m_activation;
    wl_display *m_server;
    wl_display *m_client = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    Asked m_asked;
};

// The entries are positional and follow the protocol's order: serial, application id, surface,
// commit, destroy.
const struct xdg_activation_token_v1_interface FakeCompositor::TokenRequests {
    [](wl_client *, wl_resource *resource, std::uint32_t serial, wl_resource *seat) {
        const std::lock_guard lock(self(resource)->m_mutex);
        self(resource)->m_asked.serial = serial;
        self(resource)->m_asked.seat = seat != nullptr;
    },
        [](wl_client *, wl_resource *resource, const char *appId) {
            const std::lock_guard lock(self(resource)->m_mutex);
            self(resource)->m_asked.appId = appId;
        },
        [](wl_client *, wl_resource *, wl_resource *) {},
        [](wl_client *, wl_resource *resource) {
            // Commit is the point where the compositor answers. With NeverAnswers nothing is sent,
            // and the client has to run out its patience.
            if (self(resource)->m_activation == Activation::Answers)
                xdg_activation_token_v1_send_done(resource, "token-of-the-press");
        },
        [](wl_client *, wl_resource *resource) { wl_resource_destroy(resource); }
};

TEST(WaylandActivation, HandsOnTheTokenThatTheCompositorGaveForThePress)
{
    FakeCompositor compositor(Activation::Answers);
    ASSERT_NE(compositor.client(), nullptr);
    wl_seat *seat = compositor.seat();
    const std::string token = platform::activationToken(
        compositor.client(), {seat, 4711, nullptr, "org.pelarin.Pelarin"}, 5s);
    EXPECT_EQ(token, "token-of-the-press");
    const FakeCompositor::Asked asked = compositor.asked();
    EXPECT_EQ(asked.serial, 4711u);
    EXPECT_TRUE(asked.seat);
    EXPECT_EQ(asked.appId, "org.pelarin.Pelarin");
    // At version 1 this only frees the client's proxy. It comes before the compositor's destructor
    // disconnects the display that the proxy belongs to.
    wl_seat_destroy(seat);
}

// A compositor without the protocol, or one that never answers, must leave the press as it
// was: no token, and no longer than the patience.
TEST(WaylandActivation, GivesNoTokenWithoutAnAnswer)
{
    for (const auto &[name, activation] : {std::pair{"not offered", Activation::NotOffered},
                                           std::pair{"never answers", Activation::NeverAnswers}}) {
        SCOPED_TRACE(name);
        FakeCompositor compositor(activation);
        ASSERT_NE(compositor.client(), nullptr);
        wl_seat *seat = compositor.seat();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(platform::activationToken(compositor.client(), {seat, 1, nullptr, {}}, 300ms),
                  "");
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, 3s);
        if (activation == Activation::NeverAnswers) {
            // The lower bound is for the silent compositor only and shows that the call did wait
            // its 300 ms. Without the protocol it may return at once.
            EXPECT_GE(took, 300ms);
        }
        wl_seat_destroy(seat);
    }
}

} // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "WaylandActivation.h"

#include "platform/vcl/WindowSystem.h"
#include "xdg-activation-v1-client-protocol.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <poll.h>
#include <unistd.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// For the events that nothing here needs; it converts to a handler of any signature.
constexpr auto Ignore = [](auto...) {};

// Dispatches `queue` until `done` or the deadline. Another thread (Qt's) may read the same
// connection meanwhile: the prepare-read protocol of libwayland keeps the two apart.
bool dispatchUntil(wl_display *display, wl_event_queue *queue, const bool &done,
                   Clock::time_point deadline)
{
    while (!done) {
        if (wl_display_prepare_read_queue(display, queue) != 0) {
            if (wl_display_dispatch_queue_pending(display, queue) < 0)
                return false;
            continue;
        }
        // A full socket leaves the rest for the next flush; the requests are few and small.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        pollfd readable{wl_display_get_fd(display), POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR)
                continue;
            return false;
        }
        if (wl_display_read_events(display) < 0
            || wl_display_dispatch_queue_pending(display, queue) < 0)
            return false;
    }
    return true;
}

template <typename T, void (*Destroy)(T *)>
struct Deleter {
    void operator()(T *object) const { Destroy(object); }
};

void destroyWrapper(wl_proxy *proxy)
{
    wl_proxy_wrapper_destroy(proxy);
}

using Queue = std::unique_ptr<wl_event_queue, Deleter<wl_event_queue, wl_event_queue_destroy>>;
using Wrapper = std::unique_ptr<wl_proxy, Deleter<wl_proxy, destroyWrapper>>;
using Registry = std::unique_ptr<wl_registry, Deleter<wl_registry, wl_registry_destroy>>;

// The display's own proxy belongs to the application's queue; a wrapper sends the same requests
// with their answers on `queue`.
Wrapper displayOn(wl_display *display, wl_event_queue *queue)
{
    Wrapper wrapper(static_cast<wl_proxy *>(wl_proxy_create_wrapper(display)));
    if (wrapper)
        wl_proxy_set_queue(wrapper.get(), queue);
    return wrapper;
}

// The registry's globals of one interface: the first one's name and version.
struct Global {
    const char *interface;
    std::uint32_t name = 0;
    std::uint32_t version = 0;
};

constexpr wl_registry_listener GlobalListener{
    [](void *data, wl_registry *, std::uint32_t name, const char *interface,
       std::uint32_t version) {
        auto *global = static_cast<Global *>(data);
        if (global->name == 0 && std::strcmp(interface, global->interface) == 0) {
            global->name = name;
            global->version = version;
        }
    },
    Ignore};

// The global of `interface` on `display`, looked up on `queue`; none (name 0) when the
// compositor offers none or has not answered by the deadline.
Global findGlobal(wl_display *display, wl_event_queue *queue, const char *interface,
                  Registry &registry, Clock::time_point deadline)
{
    Global global{interface};
    const Wrapper wrapper = displayOn(display, queue);
    if (!wrapper)
        return global;
    auto *ours = reinterpret_cast<wl_display *>(wrapper.get());
    registry.reset(wl_display_get_registry(ours));
    wl_registry_add_listener(registry.get(), &GlobalListener, &global);
    bool listed = false;
    static constexpr wl_callback_listener Synced{
        [](void *data, wl_callback *, std::uint32_t) { *static_cast<bool *>(data) = true; }};
    const std::unique_ptr<wl_callback, Deleter<wl_callback, wl_callback_destroy>> sync(
        wl_display_sync(ours));
    wl_callback_add_listener(sync.get(), &Synced, &listed);
    if (!dispatchUntil(display, queue, listed, deadline))
        global.name = 0;
    return global;
}

struct TokenAnswer {
    std::string token;
    bool done = false;
};

constexpr xdg_activation_token_v1_listener TokenListener{
    [](void *data, xdg_activation_token_v1 *, const char *token) {
        auto *answer = static_cast<TokenAnswer *>(data);
        answer->token = token ? token : "";
        answer->done = true;
    }};

// The user's latest press, from the events that the compositor sends to a seat, pointer,
// keyboard and touch of our own (it sends every input event to each of a client's), read on a
// queue of our own whenever the application's event loop is about to wait.
class PressWatch {
public:
    explicit PressWatch(wl_display *display)
        : m_display(display)
        , m_queue(wl_display_create_queue(display))
    {
        const Global seat = findGlobal(m_display, m_queue.get(), wl_seat_interface.name, m_registry,
                                       Clock::now() + std::chrono::seconds(1));
        if (seat.name == 0)
            return;
        // The listeners below know every event up to version 5.
        m_seatVersion = std::min<std::uint32_t>(seat.version, 5);
        m_seat = static_cast<wl_seat *>(
            wl_registry_bind(m_registry.get(), seat.name, &wl_seat_interface, m_seatVersion));
        wl_seat_add_listener(m_seat, &SeatListener, this);
    }

    ~PressWatch()
    {
        setDevices(0);
        if (m_seat) {
            if (m_seatVersion >= WL_SEAT_RELEASE_SINCE_VERSION)
                wl_seat_release(m_seat);
            else
                wl_seat_destroy(m_seat);
        }
        m_registry.reset();
        wl_display_flush(m_display);
    }

    PressWatch(const PressWatch &) = delete;
    PressWatch &operator=(const PressWatch &) = delete;

    void dispatch() { wl_display_dispatch_queue_pending(m_display, m_queue.get()); }

    wl_seat *seat() const { return m_seat; }
    std::uint32_t serial() const { return m_serial; }
    wl_surface *surface() const { return m_surface; }

private:
    void pressed(std::uint32_t serial, wl_surface *surface)
    {
        m_serial = serial;
        m_surface = surface;
    }

    void setDevices(std::uint32_t capabilities)
    {
        follow(m_pointer, capabilities & WL_SEAT_CAPABILITY_POINTER, wl_seat_get_pointer,
               wl_pointer_add_listener, &PointerListener, wl_pointer_release, wl_pointer_destroy);
        follow(m_keyboard, capabilities & WL_SEAT_CAPABILITY_KEYBOARD, wl_seat_get_keyboard,
               wl_keyboard_add_listener, &KeyboardListener, wl_keyboard_release,
               wl_keyboard_destroy);
        follow(m_touch, capabilities & WL_SEAT_CAPABILITY_TOUCH, wl_seat_get_touch,
               wl_touch_add_listener, &TouchListener, wl_touch_release, wl_touch_destroy);
        if (!m_pointer)
            m_pointerFocus = nullptr;
        if (!m_keyboard)
            m_keyboardFocus = nullptr;
    }

    // Asks the seat for `device` when it has one, and gives it back when it has none now.
    template <typename Device, typename Listener>
    void follow(Device *&device, bool present, Device *(*get)(wl_seat *),
                int (*listen)(Device *, const Listener *, void *), const Listener *listener,
                void (*release)(Device *), void (*destroy)(Device *))
    {
        if (present && !device) {
            device = get(m_seat);
            listen(device, listener, this);
        } else if (!present && device) {
            // Pointer, keyboard and touch have their release request since version 3.
            (m_seatVersion >= WL_POINTER_RELEASE_SINCE_VERSION ? release : destroy)(device);
            device = nullptr;
        }
    }

    static PressWatch *self(void *data) { return static_cast<PressWatch *>(data); }

    static const wl_seat_listener SeatListener;
    static const wl_pointer_listener PointerListener;
    static const wl_keyboard_listener KeyboardListener;
    static const wl_touch_listener TouchListener;

    wl_display *m_display;
    Queue m_queue;
    Registry m_registry;
    wl_seat *m_seat = nullptr;
    std::uint32_t m_seatVersion = 0;
    wl_pointer *m_pointer = nullptr;
    wl_keyboard *m_keyboard = nullptr;
    wl_touch *m_touch = nullptr;
    wl_surface *m_pointerFocus = nullptr;
    wl_surface *m_keyboardFocus = nullptr;
    std::uint32_t m_serial = 0;
    wl_surface *m_surface = nullptr;
};

const wl_seat_listener PressWatch::SeatListener{
    [](void *data, wl_seat *, std::uint32_t capabilities) { self(data)->setDevices(capabilities); },
    Ignore};

const wl_pointer_listener PressWatch::PointerListener{
    [](void *data, wl_pointer *, std::uint32_t, wl_surface *surface, wl_fixed_t, wl_fixed_t) {
        self(data)->m_pointerFocus = surface;
    },
    [](void *data, wl_pointer *, std::uint32_t, wl_surface *) {
        self(data)->m_pointerFocus = nullptr;
    },
    Ignore,
    [](void *data, wl_pointer *, std::uint32_t serial, std::uint32_t, std::uint32_t,
       std::uint32_t state) {
        if (state == WL_POINTER_BUTTON_STATE_PRESSED)
            self(data)->pressed(serial, self(data)->m_pointerFocus);
    },
    Ignore,
    Ignore,
    Ignore,
    Ignore,
    Ignore,
    Ignore};

const wl_keyboard_listener PressWatch::KeyboardListener{
    [](void *, wl_keyboard *, std::uint32_t, std::int32_t fd, std::uint32_t) {
        ::close(fd); // Qt reads the keymap from a descriptor of its own.
    },
    [](void *data, wl_keyboard *, std::uint32_t, wl_surface *surface, wl_array *) {
        self(data)->m_keyboardFocus = surface;
    },
    [](void *data, wl_keyboard *, std::uint32_t, wl_surface *) {
        self(data)->m_keyboardFocus = nullptr;
    },
    [](void *data, wl_keyboard *, std::uint32_t serial, std::uint32_t, std::uint32_t,
       std::uint32_t state) {
        if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
            self(data)->pressed(serial, self(data)->m_keyboardFocus);
    },
    Ignore,
    Ignore};

const wl_touch_listener PressWatch::TouchListener{
    [](void *data, wl_touch *, std::uint32_t serial, std::uint32_t, wl_surface *surface,
       std::int32_t, wl_fixed_t, wl_fixed_t) { self(data)->pressed(serial, surface); },
    Ignore,
    Ignore,
    Ignore,
    Ignore,
    Ignore,
    Ignore};

PressWatch *pressWatch = nullptr;

QPlatformNativeInterface *waylandInterface()
{
    if (!compositorPlacesWindows())
        return nullptr;
    return QGuiApplication::platformNativeInterface();
}

// `surface` while it is still that of one of the application's windows, else null: the watch
// keeps it from an event that may be older than the window's present surface.
wl_surface *ofOurWindows(QPlatformNativeInterface *native, wl_surface *surface)
{
    if (!surface)
        return nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->handle() && native->nativeResourceForWindow("surface", window) == surface)
            return surface;
    }
    return nullptr;
}

} // namespace

std::string activationToken(wl_display *display, const ActivationRequest &request,
                            std::chrono::milliseconds patience)
{
    if (!display)
        return {};
    const Clock::time_point deadline = Clock::now() + patience;
    const Queue queue(wl_display_create_queue(display));
    if (!queue)
        return {};
    Registry registry;
    const Global offered =
        findGlobal(display, queue.get(), xdg_activation_v1_interface.name, registry, deadline);
    if (offered.name == 0)
        return {};
    const std::unique_ptr<xdg_activation_v1, Deleter<xdg_activation_v1, xdg_activation_v1_destroy>>
        activation(static_cast<xdg_activation_v1 *>(
            wl_registry_bind(registry.get(), offered.name, &xdg_activation_v1_interface, 1)));
    const std::unique_ptr<xdg_activation_token_v1,
                          Deleter<xdg_activation_token_v1, xdg_activation_token_v1_destroy>>
        token(xdg_activation_v1_get_activation_token(activation.get()));
    TokenAnswer answer;
    xdg_activation_token_v1_add_listener(token.get(), &TokenListener, &answer);
    if (request.seat)
        xdg_activation_token_v1_set_serial(token.get(), request.serial, request.seat);
    if (request.surface)
        xdg_activation_token_v1_set_surface(token.get(), request.surface);
    if (!request.appId.empty())
        xdg_activation_token_v1_set_app_id(token.get(), request.appId.c_str());
    xdg_activation_token_v1_commit(token.get());
    if (!dispatchUntil(display, queue.get(), answer.done, deadline))
        return {};
    return answer.token;
}

void watchWaylandInput()
{
    QPlatformNativeInterface *native = waylandInterface();
    auto *display = native
        ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"))
        : nullptr;
    if (!display || pressWatch)
        return;
    pressWatch = new PressWatch(display);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     qGuiApp, [] {
                         if (pressWatch)
                             pressWatch->dispatch();
                     });
    // Before the application object closes the connection, which its children outlive.
    qAddPostRoutine([] {
        delete pressWatch;
        pressWatch = nullptr;
    });
}

std::string activationTokenForLastPress(std::chrono::milliseconds patience)
{
    QPlatformNativeInterface *native = waylandInterface();
    if (!native || !pressWatch)
        return {};
    // The press itself came with the events that Qt has handled by now.
    pressWatch->dispatch();
    if (!pressWatch->seat() || pressWatch->serial() == 0)
        return {};
    ActivationRequest request;
    request.seat = pressWatch->seat();
    request.serial = pressWatch->serial();
    request.surface = ofOurWindows(native, pressWatch->surface());
    request.appId = QGuiApplication::desktopFileName().toStdString();
    return activationToken(
        static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")), request,
        patience);
}

} // namespace platform

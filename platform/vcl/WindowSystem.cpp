// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "WindowSystem.h"

#include "platform/exec/StartupId.h"
#include "platform/vcl/WaylandActivation.h"
#include "platform/vcl/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace platform {
namespace {

std::uint32_t userTime = 0;
unsigned startsAsked = 0;

bool onX11()
{
    return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb");
}

// XInput 2 events, which Qt asks for in place of the core pointer and key events, come as
// generic events of the extension: event type at byte 8, device at byte 10, time at byte 12.
// Key press and release, button press and release: 2 to 5; touch begin, update, end: 18 to 20.
constexpr std::uint16_t XiKeyPress = 2, XiButtonRelease = 5, XiTouchBegin = 18, XiTouchEnd = 20;

class UserTimeFilter final : public QAbstractNativeEventFilter {
public:
    explicit UserTimeFilter(std::uint8_t xinputOpcode)
        : m_xinput(xinputOpcode)
    {
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            userTime = reinterpret_cast<const xcb_key_press_event_t *>(event)->time;
            break;
        case XCB_GE_GENERIC: {
            const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
            if (m_xinput == 0 || generic->extension != m_xinput)
                break;
            const std::uint16_t kind = generic->event_type;
            if ((kind >= XiKeyPress && kind <= XiButtonRelease)
                || (kind >= XiTouchBegin && kind <= XiTouchEnd)) {
                std::uint32_t time = 0;
                std::memcpy(&time, reinterpret_cast<const char *>(message) + 12, sizeof time);
                userTime = time;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    std::uint8_t m_xinput;
};

std::uint8_t xinputOpcode(xcb_connection_t *connection)
{
    constexpr char Name[] = "XInputExtension";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection,
                                  xcb_query_extension(connection, sizeof Name - 1, Name), nullptr),
        &std::free);
    return reply && reply->present ? reply->major_opcode : 0;
}

} // namespace

void watchUserTime()
{
    watchWaylandInput();
    xcb_connection_t *connection = onX11() ? x11Connection() : nullptr;
    if (!connection)
        return;
    static UserTimeFilter filter(xinputOpcode(connection));
    qGuiApp->installNativeEventFilter(&filter);
}

std::vector<std::string> startedProgramWindowSystem()
{
    std::vector<std::string> env;
    if (compositorPlacesWindows()) {
        env.emplace_back("QT_QPA_PLATFORM=wayland");
        // The compositor answers at once; one that does not must not hold up the press.
        constexpr std::chrono::milliseconds Patience(500);
        const std::string token = activationTokenForLastPress(Patience);
        if (!token.empty())
            env.push_back(std::string(ActivationTokenVariable) + "=" + token);
        return env;
    }
    if (!onX11())
        return env;
    env.emplace_back("QT_QPA_PLATFORM=xcb");
    if (userTime != 0)
        env.push_back(
            std::string(StartupIdVariable) + "="
            + startupId("pelarin", static_cast<long>(::getpid()), ++startsAsked, userTime));
    return env;
}

} // namespace platform

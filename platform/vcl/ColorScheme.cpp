// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ColorScheme.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStyle>

namespace platform {
namespace {

// Asks the desktop portal over D-Bus for the light or dark preference and switches the
// application's palette when the current one goes against it. followDesktopColorScheme starts an
// asynchronous call through ask; when the reply arrives, colorSchemeFromPortal decodes it and
// applyScheme sets the palette that paletteForScheme picks. The call returns before any answer, so
// the event loop must run for the palette to change.
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

QDBusMessage readCall(const QString &method)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, SettingsInterface, method);
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    return call;
}

void applyScheme(ColorScheme scheme)
{
    const QPalette current = QApplication::palette();
    const QPalette chosen =
        paletteForScheme(scheme, current, QApplication::style()->standardPalette());
    // Setting an equal palette would only send the widgets a needless palette change.
    if (chosen != current)
        QApplication::setPalette(chosen);
}

// ReadOne answers with the value; a portal older than it knows only Read, which wraps it once
// more.
void ask(QDBusConnection bus, const QString &method)
{
    // Owned by the application object, so a call still unanswered at exit is dropped with it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(readCall(method)), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp,
                     [bus, method](QDBusPendingCallWatcher *answered) {
                         // Deferred because the watcher is still emitting this signal; done first
                         // so that each path below frees it.
                         answered->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *answered;
                         if (!reply.isError()) {
                             applyScheme(colorSchemeFromPortal(reply.argumentAt(0)));
                             return;
                         }
                         // Only a missing ReadOne is retried. The second call carries "Read", so
                         // it fails this test and the asking ends after two calls at most.
                         if (method == QLatin1String("ReadOne")
                             && reply.error().type() == QDBusError::UnknownMethod)
                             ask(bus, QStringLiteral("Read"));
                     });
}

} // namespace

ColorScheme colorSchemeFromPortal(const QVariant &value)
{
    QVariant inner = value;
    // A Read answer holding uint 1 in two variants takes two passes and gives Dark; ReadOne's
    // takes one. Beyond four layers a wrapper remains, and the type test below turns it into
    // NoPreference.
    for (int depth = 0; depth < 4 && inner.canConvert<QDBusVariant>()
         && inner.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        inner = inner.value<QDBusVariant>().variant();
    // The type must match exactly: toUInt would also convert a signed 1 or the text "1".
    if (inner.metaType() != QMetaType::fromType<uint>())
        return ColorScheme::NoPreference;
    switch (inner.toUInt()) {
    case 1:
        return ColorScheme::Dark;
    case 2:
        return ColorScheme::Light;
    default:
        return ColorScheme::NoPreference;
    }
}

QPalette darkPalette()
{
    const QColor face(0x35, 0x35, 0x35);
    const QColor text(0xf0, 0xf0, 0xf0);
    const QColor disabledText(0x80, 0x80, 0x80);
    // Derives the bevel colours (light, midlight, dark, mid, shadow) from the face.
    QPalette palette(face, face);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2c));
    palette.setColor(QPalette::ToolTipBase, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xc6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x7c, 0xb4, 0xf5));
    palette.setColor(QPalette::LinkVisited, QColor(0xb4, 0x9c, 0xf0));
    // Must follow the calls above: without a group, setColor writes every group and would
    // overwrite the disabled grey.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

bool isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255. darkPalette's face, 0x35, gives 53 and counts as dark, so
    // applying Dark again changes nothing.
    return palette.color(QPalette::Window).lightness() < 128;
}

QPalette paletteForScheme(ColorScheme scheme, const QPalette &current, const QPalette &standard)
{
    // A palette that is already dark is kept, with whatever colours it has.
    if (scheme == ColorScheme::Dark && !isDark(current))
        return darkPalette();
    if (scheme == ColorScheme::Light && isDark(current))
        return standard;
    return current;
}

void followDesktopColorScheme(QDBusConnection bus)
{
    if (bus.isConnected())
        ask(bus, QStringLiteral("ReadOne"));
}

} // namespace platform

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringView>

#include <exception>
#include <functional>

class QWidget;

namespace platform {

// The application object: its title, and the default handler for errors that escape an event
// handler. The error is shown in a message box and the interrupted handler's remaining steps are
// skipped; whatever was running (creation, destruction, the message loop) goes on.
class TApplication {
public:
    static QString title();
    static void setTitle(const QString &title);

    // Shows `error` as the platform does: its text and a full stop, the title as caption, a
    // stop icon and an OK button. Modal; returns when the box is closed.
    static void showException(const std::exception &error);

    // Runs `step` and hands any error it raises to showException. Returns false when it raised.
    static bool guarded(const std::function<void()> &step);

    // Where errors are shown; tests replace it to see them without a message box. Passing an
    // empty function restores the message box.
    using ErrorSink = std::function<void(const QString &caption, const QString &text)>;
    static void setErrorSink(ErrorSink sink);

    // The pictures that the stored layouts name (glyphs, pictures, the window icon), from the
    // program's own resources, which the program hands in before it makes its first window.
    // Until then, and for a name the source does not know, a picture is a null pixmap.
    using PictureSource = std::function<QPixmap(QStringView name)>;
    static void setStoredPictures(PictureSource source);
    static QPixmap storedPicture(QStringView name);
};

// Connects `signal` of `sender` to the event handler `handler` of `form`: the handler gets the
// sender, as every event handler does, and errors it raises reach the default handler above.
template <typename Sender, typename Signal, typename Form>
QMetaObject::Connection connectHandler(Sender *sender, Signal signal, Form *form,
                                       void (Form::*handler)(QObject *))
{
    return QObject::connect(sender, signal, form, [sender, form, handler] {
        TApplication::guarded([&] { (form->*handler)(sender); });
    });
}

} // namespace platform

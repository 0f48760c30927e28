// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TApplication.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace platform {
namespace {

// Keeps the program's title, error sink and picture source as process-wide state behind static
// functions, and routes exceptions caught by guarded through showException to the sink or a
// message box. Each store is a local static, built at first use, so setters work even during
// static initialisation.
QString &titleStore()
{
    static QString title;
    return title;
}

TApplication::ErrorSink &sinkStore()
{
    static TApplication::ErrorSink sink;
    return sink;
}

TApplication::PictureSource &picturesStore()
{
    static TApplication::PictureSource pictures;
    return pictures;
}

} // namespace

QString TApplication::title()
{
    return titleStore();
}

void TApplication::setTitle(const QString &title)
{
    titleStore() = title;
    // The name under which the desktop lists the running program.
    QCoreApplication::setApplicationName(title);
}

void TApplication::setErrorSink(ErrorSink sink)
{
    sinkStore() = std::move(sink);
}

void TApplication::setStoredPictures(PictureSource source)
{
    picturesStore() = std::move(source);
}

QPixmap TApplication::storedPicture(QStringView name)
{
    // An empty std::function would throw when called, hence the test.
    return picturesStore() ? picturesStore()(name) : QPixmap();
}

void TApplication::showException(const std::exception &error)
{
    const QString text = QString::fromLocal8Bit(error.what()) + QLatin1Char('.');
    if (sinkStore()) {
        sinkStore()(title(), text);
        return;
    }
    // exec runs a nested event loop, so other events are handled while the box is open.
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok);
    box.exec();
}

bool TApplication::guarded(const std::function<void()> &step)
{
    try {
        step();
        // Reached only if the step did not throw. Exceptions not derived from std::exception pass
        // on to the caller.
        return true;
    } catch (const std::exception &error) {
        showException(error);
        return false;
    }
}

} // namespace platform

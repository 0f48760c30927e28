// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "StandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

namespace qvwin {

namespace {

// Keeps the logs of starts and executes, and provides the window that shows a reading. Both log
// paths come from recordFolder, and both record functions build their text in memory before
// appendRecord adds it to the file. showAsAsked decides how a window first appears;
// ReadingWindow::showReading later replaces the text and brings the window forward.
QString recordFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/pelarin/qvwin");
}

bool appendRecord(const QString &logPath, const QByteArray &record)
{
    // The result can go unchecked: if the folder is still missing, the open below fails and false
    // is returned.
    QDir().mkpath(QFileInfo(logPath).absolutePath());
    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // One write, so that a reader never sees half a record.
    return log.write(record) == record.size();
}

} // namespace

QString executeLogPath()
{
    return recordFolder() + QStringLiteral("/executes.log");
}

QString startLogPath()
{
    return recordFolder() + QStringLiteral("/starts.log");
}

bool recordStart(const QString &logPath, int showCommand)
{
    return appendRecord(logPath, "start show=" + QByteArray::number(showCommand) + '\n');
}

bool recordExecute(const QString &logPath, const QByteArray &data, quint32 format, bool accepted)
{
    // The length tells a log reader where the data ends, as the data may itself contain line
    // feeds.
    const QByteArray header = QByteArrayLiteral("execute format=") + QByteArray::number(format)
        + QByteArrayLiteral(" length=") + QByteArray::number(data.size())
        + (accepted ? QByteArrayLiteral(" accepted\n") : QByteArrayLiteral(" refused\n"));
    return appendRecord(logPath, header + data + '\n');
}

// The label is a child of the window, so Qt deletes it together with the window.
ReadingWindow::ReadingWindow()
    : m_reading(new QLabel(QStringLiteral("No reading yet"), this))
{
    setWindowTitle(QStringLiteral("qvwin"));
    m_reading->setObjectName(QStringLiteral("reading"));
    m_reading->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_reading);
    resize(320, 120);
}

void ReadingWindow::showReading(const QString &reading)
{
    m_reading->setText(reading);
    // The reader asked for this passage: come forward, also from a minimised start.
    if (isMinimized())
        showNormal();
    // Raising changes only the stacking order; the focus is a separate request, which the window
    // system may decline.
    raise();
    activateWindow();
}

void showAsAsked(QWidget &window, int showCommand)
{
    switch (showCommand) {
    // A new widget starts hidden, so returning is enough. A window that is already visible would
    // stay visible.
    case 0:
        return;
    case 7:
        // Must be set before the window is shown, because Qt looks at the attribute at that
        // moment.
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.showMinimized();
        return;
    case 2:
    case 6:
        window.showMinimized();
        return;
    case 3:
        window.showMaximized();
        return;
    case 4:
    case 8:
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.show();
        return;
    // Also takes 1 and negative numbers.
    default:
        window.show();
        return;
    }
}

} // namespace qvwin

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QByteArray>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <optional>

// The parts of the stand-in Bible program (see docs/qvwin-stand-in.md).

namespace qvwin {

// Where executes are recorded: $XDG_STATE_HOME/pelarin/qvwin/executes.log, with
// ~/.local/state in place of an unset or relative XDG_STATE_HOME.
QString executeLogPath();

// Appends one record to the log, creating folders as needed: the line
// "execute format=<format> length=<bytes> accepted|refused", then the data byte for byte, then
// a line feed. Returns false when the log could not be written.
bool recordExecute(const QString &logPath, const QByteArray &data, quint32 format, bool accepted);

// Where each start of the program is recorded, next to the record of executes.
QString startLogPath();
// Appends "start show=<showCommand>\n", so that tests and users can count the starts, also
// those that leave at once because another instance serves. Returns whether it was written.
bool recordStart(const QString &logPath, int showCommand);

// The window that shows the last reading received.
class ReadingWindow : public QWidget {
public:
    ReadingWindow();
    void showReading(const QString &reading);

private:
    QLabel *m_reading;
};

// Shows `window` as a show command asks: 0 hidden; 2 and 6 minimised; 7 minimised without
// taking the focus; 3 maximised; 4 and 8 normal without taking the focus; any other number
// normal.
void showAsAsked(QWidget &window, int showCommand);

} // namespace qvwin

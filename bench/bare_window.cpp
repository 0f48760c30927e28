// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The floor for the start-up benchmark: the least a Qt Widgets program does to put a window on
// the screen. Same size as the main window, so both cost the same to map and paint.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(201, 51);
    window.show();
    return application.exec();
}

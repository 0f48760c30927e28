// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The floor for the start-up benchmark: the least a Qt Widgets program does to put a window with
// some text on the screen. Same size as the main window, with one button, so that both cost the
// same to map and paint, and both set up fonts to draw their captions.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(201, 51);
    QPushButton button(QStringLiteral("Genesis 1-4"), &window);
    button.setGeometry(46, 28, 152, 20);
    window.show();
    return application.exec();
}

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// A program for the launcher's tests: connects to the session bus, writes its pid, claims a
// bus name after a while (or never), and leaves after a while (or when ended).
//
//   pelarin_test_bus_peer --pid-file PATH [--claim NAME] [--after MS] [--live MS]

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QTimer>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QString pidFile;
    QString name;
    int after = 0;
    int live = 30000;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString &option = arguments[i];
        const QString &value = arguments[i + 1];
        if (option == QLatin1String("--pid-file"))
            pidFile = value;
        else if (option == QLatin1String("--claim"))
            name = value;
        else if (option == QLatin1String("--after"))
            after = value.toInt();
        else if (option == QLatin1String("--live"))
            live = value.toInt();
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 2;
    if (!pidFile.isEmpty()) {
        QFile file(pidFile + QStringLiteral(".part"));
        if (!file.open(QIODevice::WriteOnly))
            return 3;
        file.write(QByteArray::number(::getpid()));
        file.close();
        QFile::rename(pidFile + QStringLiteral(".part"), pidFile);
    }
    if (!name.isEmpty())
        QTimer::singleShot(after, [&] { bus.registerService(name); });
    QTimer::singleShot(live, &application, &QCoreApplication::quit);
    return application.exec();
}

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <functional>

// A thread with an event loop of its own, for a bus peer that must go on answering while the
// test's thread is blocked in a call.
class EventThread : public QThread {
public:
    // Runs `setUp` in the new thread, then its event loop; returns once `setUp` has run.
    // `tearDown` runs in that thread when the loop ends. `resident`, if given, lives in the
    // thread meanwhile (calls for a bus object go to the thread it lives in), and returns to
    // the application's thread at the end.
    explicit EventThread(std::function<void()> setUp, std::function<void()> tearDown = {},
                         QObject *resident = nullptr)
        : m_setUp(std::move(setUp))
        , m_tearDown(std::move(tearDown))
        , m_resident(resident)
    {
        if (m_resident)
            m_resident->moveToThread(this);
        start();
        m_ready.acquire();
    }
    ~EventThread() override
    {
        quit();
        wait();
    }

protected:
    void run() override
    {
        m_setUp();
        m_ready.release();
        exec();
        if (m_tearDown)
            m_tearDown();
        if (m_resident)
            m_resident->moveToThread(QCoreApplication::instance()->thread());
    }

private:
    std::function<void()> m_setUp;
    std::function<void()> m_tearDown;
    QObject *m_resident;
    QSemaphore m_ready;
};

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QObject>

#include <functional>

// What the reader's keys and wheel do apart from Qt's own: event filters for its widgets.

namespace reader {

// On the text view: Page Up/Down and Home/End scroll the text, wherever the selection is.
class ScrollKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// On the text view's viewport: Ctrl and the mouse wheel change the text size as Ctrl+plus and
// Ctrl+minus do, kept with the settings, in place of the text view's own zoom, which nothing
// would keep.
class WheelTextSize : public QObject {
public:
    WheelTextSize(QObject *parent, std::function<void(int step)> changeTextSize);
    bool eventFilter(QObject *, QEvent *event) override;

private:
    std::function<void(int)> m_changeTextSize;
};

// On a combo box: closed, it changes only by a choice in its list. The wheel and the keys that
// would step through its items while it is closed do nothing, so that Page Down or a turn of the
// wheel on the way to the text never switches the translation.
class ClosedBoxKeepsItsItem : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// On the text view: Copy goes through `copy`, which adds the reference to what is copied.
class CopyKeys : public QObject {
public:
    CopyKeys(QObject *parent, std::function<void()> copy);
    bool eventFilter(QObject *, QEvent *event) override;

private:
    std::function<void()> m_copy;
};

} // namespace reader

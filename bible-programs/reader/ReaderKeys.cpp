// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWheelEvent>

#include <utility>

namespace reader {

// Event filters that take chosen key presses and wheel turns away from the widgets they are
// installed on. Returning true ends the event there, so the widget's own handling does not see it;
// returning false lets it go on. The filters keep no state between events, and those given a
// callback run it before they return. ScrollKeys and ClosedBoxKeepsItsItem cast the watched object
// unchecked, so they belong only on a QTextBrowser and a QComboBox.
bool ScrollKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys of the number pad carry KeypadModifier and count as plain. Shift+End or Ctrl+Home goes
    // on to the view.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    QScrollBar *bar = static_cast<QTextBrowser *>(watched)->verticalScrollBar();
    switch (key->key()) {
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    default:
        return false;
    }
}

WheelTextSize::WheelTextSize(QObject *parent, std::function<void(int)> changeTextSize)
    : QObject(parent)
    , m_changeTextSize(std::move(changeTextSize))
{
}

bool WheelTextSize::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    // One step for each event, however far the wheel turned: 120 and 240 both give +1, -120 gives
    // -1. A delta of 0 changes nothing, yet the event is still taken.
    if (const int delta = wheel->angleDelta().y())
        m_changeTextSize(delta > 0 ? +1 : -1);
    return true;
}

bool ClosedBoxKeepsItsItem::eventFilter(QObject *watched, QEvent *event)
{
    const auto *box = static_cast<QComboBox *>(watched);
    // With the list open, the wheel and keys pass through, since they then serve the choice in the
    // list.
    if (box->view()->isVisible())
        return false;
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & Qt::AltModifier)
        return false; // Alt+Down opens the list
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    // Tab and Enter carry text that is not printable and Shift alone carries none, so they pass;
    // "k" is swallowed.
    default:
        // Typing would choose the item that begins so; Space opens the list.
        return !key->text().isEmpty() && key->text() != QStringLiteral(" ")
            && key->text().at(0).isPrint();
    }
}

CopyKeys::CopyKeys(QObject *parent, std::function<void()> copy)
    : QObject(parent)
    , m_copy(std::move(copy))
{
}

bool CopyKeys::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress
        || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy))
        return false;
    m_copy();
    return true;
}

} // namespace reader

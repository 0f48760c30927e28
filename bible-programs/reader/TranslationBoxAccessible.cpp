// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TranslationBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace reader {

// Presents a combo box to assistive tools as a named control with a value and one child, its list
// view. child and indexOfChild agree on that view at index 0, state reads expanded from its
// visibility, and doAction opens it.
TranslationBoxAccessible::TranslationBoxAccessible(QComboBox *box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QAccessibleInterface *TranslationBoxAccessible::child(int index) const
{
    // Any other index gives null, in keeping with childCount, which is 1.
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
}

int TranslationBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && child->object() == box()->view() ? 0 : -1;
}

QString TranslationBoxAccessible::text(QAccessible::Text which) const
{
    switch (which) {
    case QAccessible::Name:
        return box()->accessibleName();
    case QAccessible::Value:
        return box()->currentText();
    default:
        return QAccessibleWidget::text(which);
    }
}

QAccessible::State TranslationBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = box()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
}

QStringList TranslationBoxAccessible::actionNames() const
{
    // Both names lead to showPopup in doAction.
    return {showMenuAction(), pressAction()};
}

void TranslationBoxAccessible::doAction(const QString &action)
{
    if (action == showMenuAction() || action == pressAction())
        box()->showPopup();
}

QComboBox *TranslationBoxAccessible::box() const
{
    // The cast holds because the constructor takes nothing but a QComboBox.
    return static_cast<QComboBox *>(widget());
}

} // namespace reader

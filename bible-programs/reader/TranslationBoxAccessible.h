// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace reader {

// The reader's translation box for a screen reader: Qt's own interface on Linux names a combo
// box after its current item, which leaves the box without a name of its own. This one is named
// by the box's accessible name ("Translation"), with the chosen translation as its value, and
// has the box's list as its one child.
class TranslationBoxAccessible : public QAccessibleWidget {
public:
    explicit TranslationBoxAccessible(QComboBox *box);

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text which) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &action) override;

private:
    QComboBox *box() const;
};

} // namespace reader

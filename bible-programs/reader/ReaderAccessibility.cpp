// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderAccessibility.h"

#include "PassageAccessible.h"
#include "TranslationBoxAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QTextBrowser>

namespace reader {

namespace {

enum class Part { Window, Passage, Translation };

QHash<const QObject *, Part> &parts()
{
    static QHash<const QObject *, Part> parts;
    return parts;
}

QAccessibleInterface *partInterface(const QString &, QObject *object)
{
    const auto found = parts().constFind(object);
    if (found == parts().cend())
        return nullptr;
    switch (*found) {
    case Part::Window:
        // Qt's own makes a top-level QWidget a "filler".
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    case Part::Passage:
        return new PassageAccessible(static_cast<QTextBrowser *>(object));
    case Part::Translation:
        return new TranslationBoxAccessible(static_cast<QComboBox *>(object));
    }
    return nullptr;
}

bool isOurs(QAccessibleInterface *made, Part part)
{
    switch (part) {
    case Part::Window:
        return made->role() == QAccessible::Window;
    case Part::Passage:
        return dynamic_cast<PassageAccessible *>(made) != nullptr;
    case Part::Translation:
        return dynamic_cast<TranslationBoxAccessible *>(made) != nullptr;
    }
    return false;
}

void add(QWidget *widget, Part part)
{
    parts().insert(widget, part);
    // A widget tells of its end before its destructor has run: from then on it gets none of
    // ours, as Qt's own make none for a widget on its way out.
    QObject::connect(widget, &QObject::destroyed, [widget] { parts().remove(widget); });
    // An interface asked for while the widget was being made (Qt resolves the interface of
    // every accessibility event, also of those that nobody hears, such as a name being set) is
    // Qt's own: it goes, and the next question gets ours.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    if (made && !isOurs(made, part))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void makeAccessible(QWidget *window, QTextBrowser *passage, QComboBox *translation)
{
    // Once per process; the last factory installed is asked first, before Qt's own.
    static const bool installed = [] {
        QAccessible::installFactory(partInterface);
        return true;
    }();
    (void)installed;
    add(window, Part::Window);
    add(passage, Part::Passage);
    add(translation, Part::Translation);
}

} // namespace reader

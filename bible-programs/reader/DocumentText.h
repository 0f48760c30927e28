// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QAccessibleTextInterface>
#include <QPointer>
#include <QTextBrowser>

#include <functional>
#include <utility>

namespace reader {

// The text of the stretch [first, last) of a view's document, as a screen reader reads it: the
// stretch is what `range` gives as it is now ({0, 0} once it is gone), offsets count from its
// first character, and the text goes out a character for a character, with '\n' ending blocks
// and lines and plain spaces for non-breaking ones. Its selection is the view's.
class DocumentText : public QAccessibleTextInterface {
public:
    using Range = std::function<std::pair<int, int>()>;

    DocumentText(QTextBrowser *view, Range range);

    void selection(int index, int *start, int *end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;

    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    QString text(int start, int end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                         int *end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                             int *end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                            int *end) const override;
    int characterCount() const override;

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;

    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int *start, int *end) const override;

private:
    // The part of the view's selection within the stretch, when there is one.
    bool selected(int *start, int *end) const;

    QPointer<QTextBrowser> m_view;
    Range m_range;
};

} // namespace reader

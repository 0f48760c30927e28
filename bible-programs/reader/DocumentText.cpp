// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DocumentText.h"

#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace reader {

namespace {

// Text as it goes out, a character for a character: blocks and lines end in '\n', and spaces
// are plain ones.
QString outgoing(QString text)
{
    // Each replacement is one character for one, so that offsets into the text still match
    // positions in the document.
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return text;
}

} // namespace

// The range is kept as a function and asked again in each call, so offsets follow the stretch when
// the document changes. Positions taken from one call must not be kept for the next.
DocumentText::DocumentText(QTextBrowser *view, Range range)
    : m_view(view)
    , m_range(std::move(range))
{
}

void DocumentText::selection(int index, int *start, int *end) const
{
    *start = *end = 0;
    // selected() writes its results only when it succeeds, so the zeros set before stand when
    // nothing in the stretch is selected.
    if (index == 0)
        selected(start, end);
}

int DocumentText::selectionCount() const
{
    int start = 0;
    int end = 0;
    return selected(&start, &end) ? 1 : 0;
}

void DocumentText::addSelection(int start, int end)
{
    // The view has one selection, so adding one replaces whatever was selected, even outside the
    // stretch.
    setSelection(0, start, end);
}

void DocumentText::removeSelection(int index)
{
    if (index != 0 || !m_view)
        return;
    // textCursor() gives a copy, so clearing the selection shows in the view only once the cursor
    // is set back. The cursor's position stays where it was.
    QTextCursor cursor = m_view->textCursor();
    cursor.clearSelection();
    m_view->setTextCursor(cursor);
}

void DocumentText::setSelection(int index, int start, int end)
{
    if (index != 0 || !m_view)
        return;
    const auto [first, last] = m_range();
    QTextCursor cursor(m_view->document());
    // Offsets are clamped to the stretch before they become document positions: for the stretch
    // 100 to 150, a start of -5 gives 100 and an end of 80 gives 150. The first call sets the
    // anchor and the second moves only the position, which leaves the cursor at `end`.
    cursor.setPosition(first + std::clamp(start, 0, last - first));
    cursor.setPosition(first + std::clamp(end, 0, last - first), QTextCursor::KeepAnchor);
    m_view->setTextCursor(cursor);
}

int DocumentText::cursorPosition() const
{
    if (!m_view)
        return -1;
    const auto [first, last] = m_range();
    const int at = m_view->textCursor().position();
    // `last` itself is accepted here, since a cursor may stand after the last character; the
    // result is then equal to characterCount().
    return at >= first && at <= last ? at - first : -1;
}

void DocumentText::setCursorPosition(int position)
{
    // An empty selection is just a cursor, so this also drops what was selected before.
    setSelection(0, position, position);
}

QString DocumentText::text(int start, int end) const
{
    const auto [first, last] = m_range();
    const int count = last - first;
    start = std::clamp(start, 0, count);
    // A negative end means the end of the stretch, and an end before the start gives an empty
    // text. With 50 characters, (10, -1) reads 10 to 50 and (10, 5) reads nothing.
    end = end < 0 ? count : std::clamp(end, start, count);
    if (start == end || !m_view)
        return {};
    QTextCursor cursor(m_view->document());
    cursor.setPosition(first + start);
    cursor.setPosition(first + end, QTextCursor::KeepAnchor);
    // selectedText() separates blocks with U+2029 rather than a newline, which outgoing() turns
    // into '\n'.
    return outgoing(cursor.selectedText());
}

// Units within a block, as the document's own cursor moves: lines as laid out, words,
// sentences and paragraphs as the block has them.
QString DocumentText::textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                                   int *end) const
{
    const int count = characterCount();
    if (type == QAccessible::NoBoundary) {
        *start = 0;
        *end = count;
        return text(0, count);
    }
    *start = *end = -1;
    // An offset equal to the count is allowed, as a cursor at the very end has it. For the rest,
    // -1 in both results marks the failure, which textBeforeOffset and textAfterOffset test for.
    if (!m_view || offset < 0 || offset > count || count == 0)
        return {};
    const auto [first, last] = m_range();
    QTextCursor at(m_view->document());
    // At the very end the last character is used instead, so that the unit found is the stretch's
    // own and not the one that follows it in the document.
    at.setPosition(first + std::min(offset, count - 1));
    // The helper knows the document but not the stretch, so its unit may reach outside and is cut
    // to fit. In the stretch 100 to 150, a paragraph from 90 to 120 is given as 0 to 20.
    const auto [from, to] = QAccessible::qAccessibleTextBoundaryHelper(at, type);
    *start = std::clamp(from, first, last) - first;
    *end = std::clamp(to, first, last) - first;
    return text(*start, *end);
}

QString DocumentText::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                                       int *end) const
{
    int unitStart = 0;
    int unitEnd = 0;
    textAtOffset(offset, type, &unitStart, &unitEnd);
    // This covers both a unit that begins the stretch, with nothing before it, and the -1 of a
    // failed lookup.
    if (type == QAccessible::NoBoundary || unitStart <= 0) {
        *start = *end = 0;
        return {};
    }
    // The character just before the unit leads to the one before: for a unit that starts at 20,
    // the lookup is made at 19.
    return textAtOffset(unitStart - 1, type, start, end);
}

QString DocumentText::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                                      int *end) const
{
    const int count = characterCount();
    int unitStart = 0;
    int unitEnd = 0;
    textAtOffset(offset, type, &unitStart, &unitEnd);
    // A failed lookup and a unit that reaches the end are answered alike, with an empty range at
    // the end of the stretch.
    if (type == QAccessible::NoBoundary || unitEnd < 0 || unitEnd >= count) {
        *start = *end = count;
        return {};
    }
    return textAtOffset(unitEnd, type, start, end);
}

int DocumentText::characterCount() const
{
    const auto [first, last] = m_range();
    return last - first;
}

QRect DocumentText::characterRect(int offset) const
{
    const auto [first, last] = m_range();
    if (!m_view || offset < 0 || offset >= last - first)
        return {};
    QTextCursor cursor(m_view->document());
    cursor.setPosition(first + offset);
    // cursorRect gives the narrow box of a cursor, not of a character, so the width is taken from
    // the distance to the next cursor position. Cursors at 40 and 49 on one line make a character
    // 9 wide.
    QRect rect = m_view->cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect next = m_view->cursorRect(cursor);
    // The last character of a line reaches no further than its own cursor.
    rect.setWidth(next.top() == rect.top() && next.left() > rect.left() ? next.left() - rect.left()
                                                                        : 1);
    // The cursor boxes are relative to the viewport, while accessibility clients work in screen
    // coordinates.
    return {m_view->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

int DocumentText::offsetAtPoint(const QPoint &point) const
{
    if (!m_view)
        return -1;
    const QPoint at = m_view->viewport()->mapFromGlobal(point);
    if (!m_view->viewport()->rect().contains(at))
        return -1;
    const int position = m_view->cursorForPosition(at).position();
    const auto [first, last] = m_range();
    // A point over text of the document outside the stretch gives -1, as does one outside the
    // viewport.
    return position >= first && position < last ? position - first : -1;
}

void DocumentText::scrollToSubstring(int start, int end)
{
    const auto [first, last] = m_range();
    if (!m_view || first == last)
        return;
    QTextCursor cursor(m_view->document());
    cursor.setPosition(first + std::clamp(start, 0, last - first));
    const QRect top = m_view->cursorRect(cursor);
    cursor.setPosition(first + std::clamp(end, 0, last - first));
    const QRect bottom = m_view->cursorRect(cursor);
    if (top.top() < 0 || bottom.bottom() > m_view->viewport()->height()) {
        QScrollBar *bar = m_view->verticalScrollBar();
        // `top` is measured from the viewport's upper edge, so adding it to the scroll value
        // brings the start of the text to that edge: at 300, a top of 450 scrolls to 750 and one
        // of -40 to 260. The bar itself keeps the value within its limits.
        bar->setValue(bar->value() + top.top());
    }
}

QString DocumentText::attributes(int, int *start, int *end) const
{
    // None: the text is one run.
    *start = 0;
    *end = characterCount();
    return {};
}

bool DocumentText::selected(int *start, int *end) const
{
    if (!m_view)
        return false;
    const QTextCursor cursor = m_view->textCursor();
    const auto [first, last] = m_range();
    // The view's selection is cut to the stretch: 90 to 110 in the stretch 100 to 150 becomes 0 to
    // 10. When the two don't overlap, `from` is not below `to` and there is no selection to
    // report.
    const int from = std::max(cursor.selectionStart(), first);
    const int to = std::min(cursor.selectionEnd(), last);
    if (!cursor.hasSelection() || from >= to)
        return false;
    *start = from - first;
    *end = to - first;
    return true;
}

} // namespace reader

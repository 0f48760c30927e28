// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <deque>
#include <memory>

class QTextBrowser;

namespace reader {

// Puts a passage on show in a text view a piece at a time, one turn of the event loop each, the
// top first. A view handed a whole new document lays it out in steps that grow to 200,000
// characters, 45 to 65 ms each for the largest reading; a piece copied into the shown document
// is laid out at once, so that a turn holds the GUI thread for a few milliseconds only.
// The document shown in the end holds the same blocks and formats as the one handed in.
class PassageShow : public QObject {
public:
    // Shows in `view`, whose font the shown documents take; the view's documents made here are
    // its children.
    explicit PassageShow(QTextBrowser *view);

    // Replaces what the view shows with `passage` (made for the view, with no layout yet, on
    // this thread), from its top; stops a show under way. An empty passage shows nothing.
    void show(std::unique_ptr<QTextDocument> passage);
    // Adds `more` of the passage after what show() and earlier calls handed in, as if it had
    // been part of their document: it begins a block of its own.
    void append(std::unique_ptr<QTextDocument> more);
    // Stops a show under way, leaving what is shown so far.
    void stop();
    // True while part of what was handed in is still to be shown.
    bool busy() const { return m_source != nullptr; }

private:
    void step();
    void copyPiece();
    void finishSource();

    QTextBrowser *m_view;
    std::unique_ptr<QTextDocument> m_source;
    std::deque<std::unique_ptr<QTextDocument>> m_more; // after m_source
    QTextDocument *m_shown = nullptr;
    bool m_intoFirstBlock = false; // the next piece begins the shown document
    QTextBlock m_next;             // in m_source: the first block not copied yet
    QTimer m_turn;
};

} // namespace reader

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PassageShow.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <utility>

namespace reader {

namespace {

// A piece ends with the block in which it reaches this many characters: a short chapter, about
// a millisecond of copying and layout in a release build.
constexpr int PieceCharacters = 4000;
// A turn copies pieces until it has taken this long.
constexpr qint64 TurnMilliseconds = 4;

} // namespace

PassageShow::PassageShow(QTextBrowser *view)
    : QObject(view)
    , m_view(view)
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &PassageShow::step);
}

void PassageShow::show(std::unique_ptr<QTextDocument> passage)
{
    stop();
    auto *shown = new QTextDocument(m_view);
    shown->setUndoRedoEnabled(false);
    shown->setDefaultStyleSheet(passage->defaultStyleSheet());
    shown->setDefaultFont(m_view->font());
    m_source = std::move(passage);
    m_next = m_source->begin();
    m_shown = shown;
    m_intoFirstBlock = true;
    // The first piece goes in before the view sees the document, which lays out only that.
    copyPiece();
    // The view keeps the document; the one it had before goes, in a turn of its own (the view's
    // own, the first, deletes itself).
    QTextDocument *previous = m_view->document();
    const bool ours = previous->parent() == m_view;
    m_view->setDocument(shown);
    if (ours)
        previous->deleteLater();
    m_view->verticalScrollBar()->setValue(0);
    m_turn.start();
}

void PassageShow::append(std::unique_ptr<QTextDocument> more)
{
    if (!m_shown)
        return;
    if (m_source) {
        m_more.push_back(std::move(more));
        return;
    }
    m_source = std::move(more);
    m_next = m_source->begin();
    m_turn.start();
}

void PassageShow::stop()
{
    m_turn.stop();
    m_next = {};
    finishSource();
    while (!m_more.empty()) {
        m_source = std::move(m_more.front());
        m_more.pop_front();
        finishSource();
    }
}

void PassageShow::finishSource()
{
    // Freeing a large passage is a turn's work of its own.
    if (QTextDocument *done = m_source.release()) {
        done->setParent(this);
        done->deleteLater();
    }
}

void PassageShow::step()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < TurnMilliseconds) {
        if (!m_next.isValid()) {
            if (m_more.empty())
                break;
            finishSource();
            m_source = std::move(m_more.front());
            m_more.pop_front();
            m_next = m_source->begin();
        }
        copyPiece();
    }
    if (m_next.isValid() || !m_more.empty())
        m_turn.start();
    else
        stop();
}

void PassageShow::copyPiece()
{
    const QTextBlock first = m_next;
    QTextBlock last = first;
    for (int characters = first.length(); characters < PieceCharacters && last.next().isValid();
         characters += last.length())
        last = last.next();
    m_next = last.next();

    QTextCursor from(m_source.get());
    from.setPosition(first.position());
    from.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    // A fragment's first block takes the block it goes into: that block takes the format of
    // the first.
    QTextCursor into(m_shown);
    into.movePosition(QTextCursor::End);
    if (std::exchange(m_intoFirstBlock, false)) {
        into.setBlockFormat(first.blockFormat());
        into.setBlockCharFormat(first.charFormat());
    } else {
        into.insertBlock(first.blockFormat(), first.charFormat());
    }
    into.insertFragment(QTextDocumentFragment(from));
}

} // namespace reader

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTextDocument>

#include <memory>
#include <vector>

class QTextBrowser;

namespace reader {

class DocumentText;

// What a screen reader meets of a passage view: a document, named as the view is, whose text is
// the view's, with a child for each block that holds text: a heading (a block with a heading
// level) or a paragraph, each with its own text. Text goes out with plain spaces for
// non-breaking ones, so that a verse reads "1 In the beginning...".
//
// The children follow the view's document: a document put in place of another, or one whose
// text is replaced, drops every child handed out (a client that asks for one of them again
// finds nothing), and blocks added at the end add children and keep the others. Clients hear of
// new children once a turn of the event loop (ObjectCreated each), while accessibility is
// active.
class PassageAccessible : public QAccessibleWidget {
public:
    explicit PassageAccessible(QTextBrowser *view);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // For the children: the view, the document they were made for, and whether the block
    // `number` of it is still one of the children.
    QTextBrowser *view() const;
    QTextDocument *document() const { return m_document; }
    bool shows(int blockNumber) const;

protected:
    ~PassageAccessible() override;

private:
    void follow();
    void contentsChange(int from, int removed, int added);
    void dropChildren();
    void announceLater();
    void announce();
    const std::vector<int> &blocks() const;

    // Connections live as long as it does, not as long as the view.
    std::unique_ptr<QObject> m_watch;
    std::unique_ptr<DocumentText> m_text;
    QPointer<QTextDocument> m_document;
    // The numbers of the blocks that hold text, in order, once asked for.
    mutable std::vector<int> m_blocks;
    mutable bool m_blocksKnown = false;
    // Children handed out, by block number.
    mutable QHash<int, QAccessible::Id> m_children;
    bool m_announcing = false;
    int m_announced = 0;
};

} // namespace reader

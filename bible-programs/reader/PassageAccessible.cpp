// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "PassageAccessible.h"

#include "DocumentText.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace reader {

namespace {

// A block of the passage: a heading or a paragraph.
class BlockAccessible : public QAccessibleInterface {
public:
    BlockAccessible(PassageAccessible *document, int number)
        : m_document(document)
        , m_number(number)
        , m_text(document->view(), [this] { return range(); })
    {
    }

    const PassageAccessible *document() const { return m_document; }
    int number() const { return m_number; }

    bool isValid() const override { return m_document->shows(m_number); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_document->window(); }
    QAccessibleInterface *parent() const override { return m_document; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // A heading is named by its words, as on a web page; a paragraph only has its text.
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || role() != QAccessible::Heading)
            return {};
        return m_text.text(0, m_text.characterCount());
    }

    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        const QTextBlock shown = block();
        QTextBrowser *view = m_document->view();
        if (!shown.isValid() || !view)
            return {};
        QRect area = shown.document()->documentLayout()->blockBoundingRect(shown).toAlignedRect();
        area.translate(-view->horizontalScrollBar()->value(), -view->verticalScrollBar()->value());
        return {view->viewport()->mapToGlobal(area.topLeft()), area.size()};
    }

    QAccessible::Role role() const override
    {
        return block().blockFormat().headingLevel() > 0 ? QAccessible::Heading
                                                        : QAccessible::Paragraph;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.selectableText = true;
        // Not offscreen where it is scrolled out of sight: Qt's bridge would make it invisible,
        // and a screen reader would pass it by.
        QTextBrowser *view = m_document->view();
        state.invisible = !isValid() || !view || !view->isVisible();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(&m_text)
                                                  : nullptr;
    }

private:
    QTextBlock block() const
    {
        return isValid() ? m_document->document()->findBlockByNumber(m_number) : QTextBlock();
    }

    // The block without the spaces and line breaks that the module leaves at its end.
    std::pair<int, int> range() const
    {
        const QTextBlock shown = block();
        if (!shown.isValid())
            return {0, 0};
        const QString text = shown.text();
        qsizetype length = text.size();
        while (length > 0 && text.at(length - 1).isSpace())
            --length;
        return {shown.position(), shown.position() + static_cast<int>(length)};
    }

    PassageAccessible *m_document;
    int m_number;
    DocumentText m_text;
};

} // namespace

PassageAccessible::PassageAccessible(QTextBrowser *view)
    : QAccessibleWidget(view, QAccessible::Document)
    , m_watch(std::make_unique<QObject>())
    , m_text(std::make_unique<DocumentText>(view, [this]() -> std::pair<int, int> {
        QTextBrowser *shown = this->view();
        return {0, shown ? shown->document()->characterCount() - 1 : 0};
    }))
{
    // A new document comes with textChanged (setDocument); changes in place as contentsChange.
    QObject::connect(view, &QTextEdit::textChanged, m_watch.get(), [this] { follow(); });
    follow();
}

PassageAccessible::~PassageAccessible()
{
    m_watch.reset();
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

QTextBrowser *PassageAccessible::view() const
{
    return static_cast<QTextBrowser *>(widget());
}

QAccessible::Role PassageAccessible::role() const
{
    return QAccessible::Document;
}

QAccessible::State PassageAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

int PassageAccessible::childCount() const
{
    return static_cast<int>(blocks().size());
}

QAccessibleInterface *PassageAccessible::child(int index) const
{
    const std::vector<int> &numbers = blocks();
    if (index < 0 || index >= static_cast<int>(numbers.size()))
        return nullptr;
    const int number = numbers[static_cast<size_t>(index)];
    if (const QAccessible::Id id = m_children.value(number))
        return QAccessible::accessibleInterface(id);
    auto *block = new BlockAccessible(const_cast<PassageAccessible *>(this), number);
    m_children.insert(number, QAccessible::registerAccessibleInterface(block));
    return block;
}

int PassageAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *block = dynamic_cast<const BlockAccessible *>(child);
    if (!block || block->document() != this || !block->isValid())
        return -1;
    const std::vector<int> &numbers = blocks();
    const auto found = std::lower_bound(numbers.begin(), numbers.end(), block->number());
    return found != numbers.end() && *found == block->number()
        ? static_cast<int>(found - numbers.begin())
        : -1;
}

QAccessibleInterface *PassageAccessible::childAt(int x, int y) const
{
    QTextBrowser *shown = view();
    if (!shown || !m_document)
        return nullptr;
    const QPoint at = shown->viewport()->mapFromGlobal(QPoint(x, y));
    if (!shown->viewport()->rect().contains(at))
        return nullptr;
    const QPointF inDocument(at.x() + shown->horizontalScrollBar()->value(),
                             at.y() + shown->verticalScrollBar()->value());
    const int position = m_document->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    if (position < 0)
        return nullptr;
    const int number = m_document->findBlock(position).blockNumber();
    const std::vector<int> &numbers = blocks();
    const auto found = std::lower_bound(numbers.begin(), numbers.end(), number);
    return found != numbers.end() && *found == number
        ? child(static_cast<int>(found - numbers.begin()))
        : nullptr;
}

void *PassageAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(m_text.get());
    return QAccessibleWidget::interface_cast(type);
}

bool PassageAccessible::shows(int blockNumber) const
{
    if (!m_document || !view() || view()->document() != m_document)
        return false;
    const std::vector<int> &numbers = blocks();
    return std::binary_search(numbers.begin(), numbers.end(), blockNumber);
}

void PassageAccessible::follow()
{
    QTextDocument *shown = view() ? view()->document() : nullptr;
    if (shown == m_document)
        return;
    if (m_document)
        QObject::disconnect(m_document, nullptr, m_watch.get(), nullptr);
    m_document = shown;
    if (shown)
        QObject::connect(
            shown, &QTextDocument::contentsChange, m_watch.get(),
            [this](int from, int removed, int added) { contentsChange(from, removed, added); });
    dropChildren();
}

void PassageAccessible::contentsChange(int from, int removed, int added)
{
    m_blocksKnown = false;
    // A passage comes a piece at a time at the end: the blocks before it stay as they are.
    const bool appended =
        removed == 0 && m_document && from + added == m_document->characterCount() - 1;
    if (appended)
        announceLater();
    else
        dropChildren();
}

void PassageAccessible::dropChildren()
{
    // Without an event each: for the thousands of a long reading that a screen reader has been
    // told of, Qt's bridge would hold the window's thread for a tenth of a second and more.
    // AT-SPI clients keep no children of Qt's objects; one that asks for a child that went is
    // told there is no such object.
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    m_children.clear();
    m_blocksKnown = false;
    m_announced = 0;
    announceLater();
}

void PassageAccessible::announceLater()
{
    // Once a turn, after all the pieces of that turn.
    if (m_announcing || !QAccessible::isActive())
        return;
    m_announcing = true;
    QMetaObject::invokeMethod(
        m_watch.get(), [this] { announce(); }, Qt::QueuedConnection);
}

void PassageAccessible::announce()
{
    m_announcing = false;
    QTextBrowser *shown = view();
    if (!shown || !QAccessible::isActive())
        return;
    // Each child on its own: Qt's bridge sends ObjectReorder in a form that AT-SPI clients
    // refuse (a string where an object reference goes).
    const int count = childCount();
    for (int index = m_announced; index < count; ++index) {
        QAccessibleEvent created(shown, QAccessible::ObjectCreated);
        created.setChild(index);
        QAccessible::updateAccessibility(&created);
    }
    m_announced = count;
}

const std::vector<int> &PassageAccessible::blocks() const
{
    if (m_blocksKnown)
        return m_blocks;
    m_blocks.clear();
    if (m_document && view() && view()->document() == m_document) {
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
            if (!block.text().trimmed().isEmpty())
                m_blocks.push_back(block.blockNumber());
        }
    }
    m_blocksKnown = true;
    return m_blocks;
}

} // namespace reader

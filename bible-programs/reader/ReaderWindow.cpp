// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderWindow.h"

#include "CopiedText.h"
#include "ReaderAccessibility.h"
#include "ReaderKeys.h"
#include "WordsOfChrist.h"

#include "platform/vcl/WindowSystem.h"
#include "resources/Pictures.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace reader {

namespace {

// Turns a requested reading into text in one window. showReading, goTo and stepChapter all pass
// through read, which stores the request in m_reading and calls render; render hands it to
// m_passages, and the answer comes back to showResult, which shows the passage or a text that
// explains its absence. m_reading ties the two halves together: an answer for a reading that it no
// longer holds is dropped. The verse spans and starts kept from the shown passage serve the
// chapter steps and the copied text. A change of translation, of the red lettering or of the red
// itself renders the same reading again.
QString textParagraph(const QString &text)
{
    // Escaped because the text goes to setHtml: a typed "<b>John" has to appear as typed, not be
    // read as markup.
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

QString readerSettingsPath()
{
    // The folder that holds pelarin.ini too.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/pelarin-reader.ini");
}

QString readerName()
{
    return QStringLiteral("Pelarin Reader");
}

QString noReadingText()
{
    return QStringLiteral("No reading has been sent. Press the reading in Pelarin's window to "
                          "read it here, or type a passage in the Go to field above (Ctrl+L), "
                          "such as John 3 or Psalms 23.");
}

QString noPassageText(const QString &reading)
{
    return QStringLiteral("No passage called \"%1\".").arg(reading);
}

QString noModuleText()
{
    return QStringLiteral("No Bible translation is installed. Install the package sword-text-kjv "
                          "(for the King James Version), then open the reading again.");
}

QString damagedText(const QString &abbreviation, const QString &file)
{
    // Both values go in by one call of arg, so that a "%2" inside the abbreviation is not itself
    // replaced by the file's name.
    return QStringLiteral("The translation %1 is damaged: %2. Install it again (the King James "
                          "Version comes with the package sword-text-kjv).")
        .arg(abbreviation, file);
}

// Members are initialised in the header's order, so m_settings comes before m_layout. Its handler
// uses m_layout and must not run until that is set.
ReaderWindow::ReaderWindow(const QString &settingsPath)
    : m_settings(settingsPath,
                 [this](const QString &line) {
                     // One label serves for good: a later line replaces its text. Added at the end
                     // of the layout, it stands below the passage.
                     if (!m_settingsNote) {
                         m_settingsNote = new QLabel(this);
                         m_settingsNote->setObjectName(QStringLiteral("settingsNote"));
                         m_settingsNote->setWordWrap(true);
                         m_layout->addWidget(m_settingsNote);
                     }
                     m_settingsNote->setText(line);
                 })
    , m_layout(new QVBoxLayout(this))
    , m_previous(new QToolButton(this))
    , m_next(new QToolButton(this))
    , m_goTo(new QLineEdit(this))
    , m_translation(new QComboBox(this))
    , m_red(new QCheckBox(QStringLiteral("Words of Christ in red"), this))
    , m_text(new QTextBrowser(this))
    , m_show(new PassageShow(m_text))
    , m_passages([this](const QList<Translation> &translations) { fillTranslations(translations); },
                 [this](ReadingResult &result) { showResult(result); })
{
    setWindowTitle(readerName());
    // Pelarin's own icon, so that a panel shows whose window this is.
    setWindowIcon(resources::storedPicture(u"MAINICON"));

    m_previous->setObjectName(QStringLiteral("previousChapter"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAccessibleName(QStringLiteral("Previous chapter"));
    m_previous->setToolTip(QStringLiteral("Previous chapter (Alt+Left)"));
    m_next->setObjectName(QStringLiteral("nextChapter"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAccessibleName(QStringLiteral("Next chapter"));
    m_next->setToolTip(QStringLiteral("Next chapter (Alt+Right)"));
    // Off until showResult finds a neighbouring chapter for the passage shown.
    for (QToolButton *step : {m_previous, m_next})
        step->setEnabled(false);
    auto *goToLabel = new QLabel(QStringLiteral("&Go to:"), this);
    goToLabel->setBuddy(m_goTo);
    m_goTo->setObjectName(QStringLiteral("goTo"));
    m_goTo->setAccessibleName(QStringLiteral("Go to"));
    m_goTo->setPlaceholderText(QStringLiteral("A passage, such as John 3 or Ps 119:89-176"));
    m_goTo->setToolTip(QStringLiteral("Go to a passage (Ctrl+L)"));
    m_goTo->setClearButtonEnabled(false);

    auto *translationLabel = new QLabel(QStringLiteral("&Translation:"), this);
    translationLabel->setBuddy(m_translation);
    m_translation->setObjectName(QStringLiteral("translation"));
    m_translation->setAccessibleName(QStringLiteral("Translation"));
    m_translation->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_translation->installEventFilter(new ClosedBoxKeepsItsItem(m_translation));
    m_red->setObjectName(QStringLiteral("wordsOfChristInRed"));
    // Set before toggled is connected below, so that restoring the setting neither writes it back
    // nor renders.
    m_red->setChecked(m_settings.wordsOfChristInRed());

    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAccessibleName(QStringLiteral("Passage"));
    // A link must not make the browser load another document in place of the passage.
    m_text->setOpenLinks(false);
    // Selectable by the mouse only: with no caret, every key that moves goes to scrolling.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setFocusPolicy(Qt::StrongFocus);
    // Stored before the style sheet is made, because the style sheet takes its red from this
    // background. The result is ignored: nothing is rendered yet that would need the new colour.
    setPassageBackground(palette().color(QPalette::Base).rgb());
    m_text->document()->setDefaultStyleSheet(passageStyleSheet());
    m_text->installEventFilter(new ScrollKeys(m_text));
    // Qt calls the filter installed last first, so CopyKeys sees each key before ScrollKeys does.
    m_text->installEventFilter(new CopyKeys(m_text, [this] { copySelection(); }));
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QWidget::customContextMenuRequested, this, &ReaderWindow::showTextMenu);
    QFont font = m_text->font();
    font.setPointSize(m_settings.textSize());
    m_text->setFont(font);

    auto *passageBar = new QHBoxLayout;
    passageBar->addWidget(m_previous);
    passageBar->addWidget(m_next);
    passageBar->addWidget(goToLabel);
    passageBar->addWidget(m_goTo, 1);
    auto *translationBar = new QHBoxLayout;
    translationBar->addWidget(translationLabel);
    translationBar->addWidget(m_translation);
    translationBar->addSpacing(12);
    translationBar->addWidget(m_red);
    translationBar->addStretch();
    m_layout->addLayout(passageBar);
    m_layout->addLayout(translationBar);
    m_layout->addWidget(m_text, 1);
    setFocusProxy(m_text);
    // Each call puts its second widget straight after its first, so the chain has to be built in
    // this order: field, previous, next, translation, red, text.
    setTabOrder(m_goTo, m_previous);
    setTabOrder(m_previous, m_next);
    setTabOrder(m_next, m_translation);
    setTabOrder(m_translation, m_red);
    setTabOrder(m_red, m_text);
    placeOnScreen();

    for (const QKeySequence &keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this] { changeTextSize(+1); });
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this,
            [this] { changeTextSize(-1); });
    // The wheel's events reach a scroll area at its viewport, so a filter on m_text itself would
    // come too late.
    m_text->viewport()->installEventFilter(
        new WheelTextSize(this, [this](int step) { changeTextSize(step); }));
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this), &QShortcut::activated, this,
            [this] {
                m_goTo->setFocus(Qt::ShortcutFocusReason);
                m_goTo->selectAll();
            });
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this), &QShortcut::activated, this,
            [this] { stepChapter(-1); });
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this), &QShortcut::activated, this,
            [this] { stepChapter(+1); });
    connect(m_previous, &QToolButton::clicked, this, [this] { stepChapter(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { stepChapter(+1); });
    connect(m_goTo, &QLineEdit::returnPressed, this, [this] { goTo(m_goTo->text()); });
    connect(m_red, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.setWordsOfChristInRed(on);
        render();
    });

    // A press sends its reading a moment after the start: only a start without one says so.
    m_noReading.setSingleShot(true);
    m_noReading.setInterval(400);
    connect(&m_noReading, &QTimer::timeout, this, [this] {
        // A reading asked for within the 400 ms counts even while its text is still being read.
        if (m_reading)
            return;
        showText(noReadingText());
        m_goTo->setFocus(Qt::OtherFocusReason);
    });
    m_noReading.start();
    makeAccessible(this, m_text, m_translation);
}

ReaderWindow::~ReaderWindow() = default;

bool ReaderWindow::event(QEvent *event)
{
    // The manager costs a few milliseconds of the library's thread: build it once the window is
    // on the screen, so that a start shows its window first.
    if (event->type() == QEvent::Paint && !m_painted) {
        // Set before the call, so that later paints do not prepare again.
        m_painted = true;
        m_passages.prepare();
    }
    // A dark palette (the desktop's preference, read once the window exists) wants a lighter red.
    if (event->type() == QEvent::PaletteChange
        && setPassageBackground(palette().color(QPalette::Base).rgb())) {
        // Reached only when the red differs: from white to black it goes from #b00000 to #ff7b7b.
        // Text already in the document keeps its colours, so the passage has to be rendered again.
        m_text->document()->setDefaultStyleSheet(passageStyleSheet());
        render();
    }
    return QWidget::event(event);
}

void ReaderWindow::closeEvent(QCloseEvent *event)
{
    // Kept as the user leaves it; a maximised or minimised window keeps its normal place. A
    // Wayland compositor keeps the place to itself (Qt reports the screen's corner there), and
    // the place that an X11 run left stays for the next one.
    if (!isMinimized() && !isMaximized() && !isFullScreen()) {
        if (platform::compositorPlacesWindows())
            m_settings.setWindowSize(size());
        else
            m_settings.setWindowPlace(QRect(pos(), size()));
    }
    QWidget::closeEvent(event);
}

void ReaderWindow::placeOnScreen()
{
    // The window opens where it was closed, never larger than the screen it opens on leaves
    // room for: at a large scale the default size alone would be taller than the screen.
    const std::optional<QRect> kept = m_settings.windowPlace();
    // A kept place wins; without one the kept size is used, and without that 560 by 640. In the
    // last two cases the position is only a filler and is never used for moving.
    QRect place = kept.value_or(QRect(QPoint(), m_settings.windowSize().value_or(QSize(560, 640))));
    // Null when the centre of the kept place lies on no present screen, for instance after a
    // monitor was unplugged; the window's own screen or the primary one then stands in.
    QScreen *screen = kept ? QGuiApplication::screenAt(place.center()) : nullptr;
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen there is nothing to fit the window to, so the size is taken as it is.
    if (!screen) {
        resize(place.size());
        return;
    }
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is shown: leave room for a title bar and borders.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 16;
    const int borders = 16;
    const QSize room(std::max(200, area.width() - borders),
                     std::max(200, area.height() - titleBar));
    // With an available height of 768 and a titleBar of 40, the room is 728 high: a kept height of
    // 900 shrinks to 728, one of 600 stays.
    const QSize size = place.size().boundedTo(room);
    resize(size);
    // Without a kept place the position is left to the window system.
    if (!kept)
        return;
    // Moved as far as needed to be whole on the screen.
    const int left = std::clamp(place.x(), area.left(),
                                std::max(area.left(), area.right() - size.width() - borders));
    // std::clamp needs its upper bound not to be below the lower, which std::max ensures here and
    // for left when the window fills the screen. With an area from 0 to 767, a height of 600 and a
    // titleBar of 40, the bound is 127, so a kept top of 500 becomes 127.
    const int top = std::clamp(place.y(), area.top(),
                               std::max(area.top(), area.bottom() - size.height() - titleBar));
    // move sets the frame's corner, and closeEvent stores pos(), which is the same corner, so the
    // window does not creep by a title bar from run to run.
    move(left, top);
}

void ReaderWindow::fillTranslations(const QList<Translation> &translations)
{
    // An unchanged list leaves the box alone, with its current item and any open popup.
    if (translations == m_translations && m_translation->count() == translations.size())
        return;
    // Read before clear, since chosenModule asks the box for its current item as long as it has
    // one.
    const QString chosen = chosenModule();
    m_translations = translations;
    // clear, addItem and setCurrentIndex all change the index. Still connected, they would store a
    // translation that the user did not choose and render for each change; the connection is made
    // again once the box is filled.
    m_translation->disconnect(this);
    m_translation->clear();
    for (const Translation &translation : m_translations)
        m_translation->addItem(translation.abbreviation + QStringLiteral(" \u2013 ")
                                   + translation.description,
                               translation.module);
    // The qualifier is needed because the member chooseTranslation hides the free function. If
    // that returns null, the box keeps the item that it selected when it was filled.
    if (const Translation *shown = reader::chooseTranslation(m_translations, chosen))
        m_translation->setCurrentIndex(m_translation->findData(shown->module));
    m_translation->setEnabled(m_translation->count() > 1);
    connect(m_translation, &QComboBox::currentIndexChanged, this, &ReaderWindow::chooseTranslation);
}

QString ReaderWindow::chosenModule() const
{
    // Until the list of translations has come the box is empty, and the stored setting names the
    // module for a first reading.
    return m_translation->count() ? m_translation->currentData().toString()
                                  : m_settings.translation();
}

void ReaderWindow::chooseTranslation(int index)
{
    // A combo box reports -1 when it has no current item; that must not overwrite the stored
    // translation.
    if (index < 0)
        return;
    m_settings.setTranslation(m_translation->itemData(index).toString());
    render();
}

void ReaderWindow::changeTextSize(int step)
{
    QFont font = m_text->font();
    // The size is written and then read back, so that any limit the settings apply reaches the
    // font too. The text itself does not change, so nothing is rendered and the verse starts still
    // hold.
    m_settings.setTextSize(font.pointSize() + step);
    font.setPointSize(m_settings.textSize());
    m_text->setFont(font);
}

void ReaderWindow::showReading(const QString &reading, const QString &note)
{
    // Set before read, which builds the note line from it.
    m_readingNote = note;
    read(reading, PassageReader::Source::Schedule);
    comeForward();
    // The keys go to the text, whatever had them before: Page Down reads on.
    m_text->setFocus(Qt::OtherFocusReason);
}

void ReaderWindow::goTo(const QString &typed)
{
    // Enter in a blank field leaves the passage and its note as they are.
    if (typed.trimmed().isEmpty())
        return;
    m_readingNote.clear();
    read(typed.trimmed(), PassageReader::Source::Typed);
}

void ReaderWindow::read(const QString &reading, PassageReader::Source source)
{
    m_reading = reading;
    m_source = source;
    // Drops the damage line of the last answer but keeps m_readingNote. The old passage stays in
    // view until showResult replaces it.
    showNote({});
    render();
}

void ReaderWindow::stepChapter(int step)
{
    // The Alt+Left and Alt+Right shortcuts work even while the buttons are disabled, so the check
    // has to be here.
    if (m_shownSpans.empty())
        return;
    // With Genesis 1-4 shown, a step back starts from chapter 1 and a step forward from chapter 4;
    // with several spans, from the outer end of the first or the last.
    const VerseSpan &from = step < 0 ? m_shownSpans.front() : m_shownSpans.back();
    const auto chapter =
        neighbourChapter(from.osisId, step < 0 ? from.firstChapter : from.lastChapter, step);
    if (!chapter)
        return;
    m_readingNote.clear();
    // Not a typed source: showResult then leaves the focus where it is, so that one can step on.
    read(QString::fromStdString(*chapter), PassageReader::Source::Schedule);
}

void ReaderWindow::showMessage(const QString &message)
{
    // With no reading set, render does nothing and showResult drops an answer still under way, so
    // neither can replace the message.
    m_reading.reset();
    showText(message);
}

void ReaderWindow::showText(const QString &text)
{
    // Stopped before setHtml, or the pieces of a passage still being put on show would follow the
    // new text. Clearing m_moreToCome likewise turns away its continuation. m_reading stays, so
    // that choosing another translation tries the same reading again.
    m_show->stop();
    m_moreToCome = false;
    m_text->setHtml(textParagraph(text));
    m_shownSpans.clear();
    m_verseStarts.clear();
    m_shownAbbreviation.clear();
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
    setWindowTitle(readerName());
}

void ReaderWindow::showNote(const QString &damage)
{
    QStringList lines;
    for (const QString &line : {m_readingNote, damage}) {
        if (!line.isEmpty())
            lines.append(line);
    }
    if (lines.isEmpty()) {
        // Deleting the label also takes it out of the layout, and the null pointer lets the next
        // note make a new one at the top.
        delete std::exchange(m_note, nullptr);
        return;
    }
    if (!m_note) {
        m_note = new QLabel(this);
        m_note->setObjectName(QStringLiteral("note"));
        m_note->setWordWrap(true);
        m_layout->insertWidget(0, m_note);
    }
    m_note->setText(lines.join(QLatin1Char('\n')));
}

void ReaderWindow::render()
{
    if (m_reading)
        m_passages.read(*m_reading, chosenModule(), {m_red->isChecked()}, m_source);
}

void ReaderWindow::showResult(ReadingResult &result)
{
    // A reading replaced by a message meanwhile stays replaced.
    if (!m_reading || *m_reading != result.reading)
        return;
    if (result.continuation) {
        // Accepts one continuation for each passage shown, and none after showText has replaced
        // it.
        if (!std::exchange(m_moreToCome, false))
            return;
        if (result.document)
            m_show->append(std::move(result.document));
        // Appended after the starts of the first part, so that the order of the passage is kept.
        m_verseStarts.insert(m_verseStarts.end(), result.verseStarts.begin(),
                             result.verseStarts.end());
        return;
    }
    // A new answer ends the wait for the rest of the previous passage.
    m_moreToCome = false;
    switch (result.kind) {
    case ReadingResult::Kind::NoModule:
        showMessage(noModuleText());
        // The reading waits for a module installed meanwhile.
        m_reading = result.reading;
        return;
    case ReadingResult::Kind::Damaged:
        // Leaves without the note line below, which would only repeat this text. This kind of
        // result must have `damaged` set, as it is read unchecked.
        showText(damagedText(result.damaged->abbreviation, result.damagedFile));
        return;
    case ReadingResult::Kind::NoPassage:
        showText(noPassageText(result.reading));
        if (m_source == PassageReader::Source::Typed) {
            // A mistyped passage is selected in its field, so that the next typing replaces it.
            m_goTo->setFocus(Qt::OtherFocusReason);
            m_goTo->selectAll();
        }
        break;
    case ReadingResult::Kind::Passage: {
        m_show->show(std::move(result.document));
        m_moreToCome = result.more;
        m_shownSpans = std::move(result.spans);
        m_verseStarts = std::move(result.verseStarts);
        m_shownAbbreviation = result.shown.abbreviation;
        setWindowTitle(result.title + QStringLiteral(" (") + result.shown.abbreviation
                       + QLatin1Char(')'));
        // Only returnPressed leads to goTo, so filling in the title does not ask for the passage
        // again.
        m_goTo->setText(result.title);
        // front and back need at least one span, so a Passage result must never come with an empty
        // list.
        m_previous->setEnabled(
            neighbourChapter(m_shownSpans.front().osisId, m_shownSpans.front().firstChapter, -1)
                .has_value());
        m_next->setEnabled(
            neighbourChapter(m_shownSpans.back().osisId, m_shownSpans.back().lastChapter, +1)
                .has_value());
        // Moves to the text only if the user is still in the field, not if they went elsewhere
        // while the passage was being read.
        if (m_source == PassageReader::Source::Typed && m_goTo->hasFocus())
            m_text->setFocus(Qt::OtherFocusReason);
        break;
    }
    }
    if (result.damaged)
        showNote(damagedText(result.damaged->abbreviation, result.damagedFile)
                 + QStringLiteral(" Shown in %1 meanwhile.").arg(result.shown.abbreviation));
}

bool ReaderWindow::showsWholeText() const
{
    // busy covers the pieces already received, m_moreToCome the part that has not yet arrived.
    return !m_show->busy() && !m_moreToCome;
}

void ReaderWindow::copySelection()
{
    const QString text =
        copiedText(m_text->textCursor(), m_verseStarts, m_shownSpans, m_shownAbbreviation);
    // With nothing to copy, the clipboard keeps what it had.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void ReaderWindow::showTextMenu(const QPoint &where)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("&Copy"), this, &ReaderWindow::copySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(m_text->textCursor().hasSelection());
    QAction *all = menu.addAction(QStringLiteral("Select &All"), m_text, &QTextBrowser::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    // A scroll area reports the point in its viewport's coordinates, so the viewport has to map
    // it.
    menu.exec(m_text->viewport()->mapToGlobal(where));
}

void ReaderWindow::comeForward()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace reader

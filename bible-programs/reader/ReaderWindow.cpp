// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderWindow.h"

#include "bible-programs/reader/WordsOfChrist.h"
#include "resources/Pictures.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <utility>

namespace reader {

namespace {

// Page Up/Down and Home/End scroll the text, wherever the selection is.
class ScrollKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
            return false;
        QScrollBar *bar = static_cast<QTextBrowser *>(watched)->verticalScrollBar();
        switch (key->key()) {
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return true;
        case Qt::Key_Home:
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            return true;
        case Qt::Key_End:
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            return true;
        default:
            return false;
        }
    }
};

// Ctrl and the mouse wheel change the text size as Ctrl+plus and Ctrl+minus do, kept with the
// settings, in place of the text view's own zoom, which nothing would keep.
class WheelTextSize : public QObject {
public:
    WheelTextSize(QObject *parent, std::function<void(int)> changeTextSize)
        : QObject(parent)
        , m_changeTextSize(std::move(changeTextSize))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        if (const int delta = wheel->angleDelta().y())
            m_changeTextSize(delta > 0 ? +1 : -1);
        return true;
    }

private:
    std::function<void(int)> m_changeTextSize;
};

QString textParagraph(const QString &text)
{
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

QString readerSettingsPath()
{
    // The folder that holds pelarin.ini too.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/pelarin-reader.ini");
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
    return QStringLiteral("The translation %1 is damaged: %2. Install it again (the King James "
                          "Version comes with the package sword-text-kjv).")
        .arg(abbreviation, file);
}

ReaderWindow::ReaderWindow(const QString &settingsPath)
    : m_settings(settingsPath,
                 [this](const QString &line) {
                     m_settingsNote->setText(line);
                     m_settingsNote->show();
                 })
    , m_settingsNote(new QLabel(this))
    , m_note(new QLabel(this))
    , m_translation(new QComboBox(this))
    , m_red(new QCheckBox(QStringLiteral("Words of Christ in red"), this))
    , m_text(new QTextBrowser(this))
    , m_show(new PassageShow(m_text))
    , m_passages([this](const QList<Translation> &translations) { fillTranslations(translations); },
                 [this](ReadingResult &result) { showResult(result); })
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // Pelarin's own icon, so that a panel shows whose window this is.
    setWindowIcon(resources::storedPicture(u"MAINICON"));

    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();
    m_settingsNote->setObjectName(QStringLiteral("settingsNote"));
    m_settingsNote->setWordWrap(true);
    m_settingsNote->hide();

    auto *translationLabel = new QLabel(QStringLiteral("&Translation:"), this);
    translationLabel->setBuddy(m_translation);
    m_translation->setObjectName(QStringLiteral("translation"));
    m_translation->setAccessibleName(QStringLiteral("Translation"));
    m_translation->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_red->setObjectName(QStringLiteral("wordsOfChristInRed"));
    m_red->setChecked(m_settings.wordsOfChristInRed());

    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAccessibleName(QStringLiteral("Passage"));
    m_text->setOpenLinks(false);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setPassageBackground(palette().color(QPalette::Base).rgb());
    m_text->document()->setDefaultStyleSheet(passageStyleSheet());
    m_text->installEventFilter(new ScrollKeys(m_text));
    QFont font = m_text->font();
    font.setPointSize(m_settings.textSize());
    m_text->setFont(font);

    auto *bar = new QHBoxLayout;
    bar->addWidget(translationLabel);
    bar->addWidget(m_translation);
    bar->addSpacing(12);
    bar->addWidget(m_red);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addLayout(bar);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_settingsNote);
    setFocusProxy(m_text);
    resize(560, 640);

    for (const QKeySequence &keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this] { changeTextSize(+1); });
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this,
            [this] { changeTextSize(-1); });
    m_text->viewport()->installEventFilter(
        new WheelTextSize(this, [this](int step) { changeTextSize(step); }));
    connect(m_red, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.setWordsOfChristInRed(on);
        render();
    });
}

ReaderWindow::~ReaderWindow() = default;

bool ReaderWindow::event(QEvent *event)
{
    // The manager costs a few milliseconds of the library's thread: build it once the window is
    // on the screen, so that a start shows its window first.
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        m_passages.prepare();
    }
    // A dark palette (the desktop's preference, read once the window exists) wants a lighter red.
    if (event->type() == QEvent::PaletteChange
        && setPassageBackground(palette().color(QPalette::Base).rgb())) {
        m_text->document()->setDefaultStyleSheet(passageStyleSheet());
        render();
    }
    return QWidget::event(event);
}

void ReaderWindow::fillTranslations(const QList<Translation> &translations)
{
    if (translations == m_translations && m_translation->count() == translations.size())
        return;
    const QString chosen = chosenModule();
    m_translations = translations;
    m_translation->disconnect(this);
    m_translation->clear();
    for (const Translation &translation : m_translations)
        m_translation->addItem(translation.abbreviation + QStringLiteral(" \u2013 ")
                                   + translation.description,
                               translation.module);
    if (const Translation *shown = reader::chooseTranslation(m_translations, chosen))
        m_translation->setCurrentIndex(m_translation->findData(shown->module));
    m_translation->setEnabled(m_translation->count() > 1);
    connect(m_translation, &QComboBox::currentIndexChanged, this, &ReaderWindow::chooseTranslation);
}

QString ReaderWindow::chosenModule() const
{
    return m_translation->count() ? m_translation->currentData().toString()
                                  : m_settings.translation();
}

void ReaderWindow::chooseTranslation(int index)
{
    if (index < 0)
        return;
    m_settings.setTranslation(m_translation->itemData(index).toString());
    render();
}

void ReaderWindow::changeTextSize(int step)
{
    QFont font = m_text->font();
    m_settings.setTextSize(font.pointSize() + step);
    font.setPointSize(m_settings.textSize());
    m_text->setFont(font);
}

void ReaderWindow::showReading(const QString &reading, const QString &note)
{
    m_reading = reading;
    m_readingNote = note;
    showNote({});
    render();
    comeForward();
}

void ReaderWindow::showMessage(const QString &message)
{
    m_reading.reset();
    m_show->stop();
    m_text->setHtml(textParagraph(message));
    setWindowTitle(QGuiApplication::applicationDisplayName());
}

void ReaderWindow::showNote(const QString &damage)
{
    QStringList lines;
    for (const QString &line : {m_readingNote, damage}) {
        if (!line.isEmpty())
            lines.append(line);
    }
    m_note->setText(lines.join(QLatin1Char('\n')));
    m_note->setVisible(!lines.isEmpty());
}

void ReaderWindow::render()
{
    if (m_reading)
        m_passages.read(*m_reading, chosenModule(), {m_red->isChecked()});
}

void ReaderWindow::showResult(ReadingResult &result)
{
    // A reading replaced by a message meanwhile stays replaced.
    if (!m_reading || *m_reading != result.reading)
        return;
    m_show->stop();
    switch (result.kind) {
    case ReadingResult::Kind::NoModule:
        showMessage(noModuleText());
        // The reading waits for a module installed meanwhile.
        m_reading = result.reading;
        return;
    case ReadingResult::Kind::Damaged:
        m_text->setHtml(
            textParagraph(damagedText(result.damaged->abbreviation, result.damagedFile)));
        setWindowTitle(QGuiApplication::applicationDisplayName());
        return;
    case ReadingResult::Kind::NoPassage:
        m_text->setHtml(textParagraph(noPassageText(result.reading)));
        setWindowTitle(QGuiApplication::applicationDisplayName());
        break;
    case ReadingResult::Kind::Passage: {
        m_show->show(std::move(result.document));
        setWindowTitle(result.reading + QStringLiteral(" (") + result.shown.abbreviation
                       + QLatin1Char(')'));
        break;
    }
    }
    if (result.damaged)
        showNote(damagedText(result.damaged->abbreviation, result.damagedFile)
                 + QStringLiteral(" Shown in %1 meanwhile.").arg(result.shown.abbreviation));
}

bool ReaderWindow::showsWholeText() const
{
    return !m_show->busy();
}

void ReaderWindow::comeForward()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace reader

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "ReaderWindow.h"

#include "resources/Pictures.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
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
    // The manager costs a few milliseconds: build it once the window is on the screen, so that
    // a start shows its window first.
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, [this] { library(); });
    }
    return QWidget::event(event);
}

BibleLibrary &ReaderWindow::library()
{
    if (!m_library) {
        m_library = std::make_unique<BibleLibrary>();
        fillTranslations();
    }
    return *m_library;
}

void ReaderWindow::fillTranslations()
{
    m_translation->disconnect(this);
    m_translation->clear();
    for (const Translation &translation : m_library->translations())
        m_translation->addItem(translation.abbreviation + QStringLiteral(" \u2013 ")
                                   + translation.description,
                               translation.module);
    if (const Translation *chosen = m_library->choose(m_settings.translation()))
        m_translation->setCurrentIndex(m_translation->findData(chosen->module));
    m_translation->setEnabled(m_translation->count() > 1);
    connect(m_translation, &QComboBox::currentIndexChanged, this, &ReaderWindow::chooseTranslation);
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
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    render();
    comeForward();
}

void ReaderWindow::showMessage(const QString &message)
{
    m_reading.reset();
    m_text->setHtml(textParagraph(message));
    setWindowTitle(QGuiApplication::applicationDisplayName());
}

void ReaderWindow::render()
{
    if (!m_reading)
        return;
    // A module installed while the reader runs is found by the next reading: a manager that
    // found none is built anew, but one just built is not built twice.
    const bool built = m_library != nullptr;
    if (library().translations().isEmpty() && built)
        m_library.reset();
    if (library().translations().isEmpty()) {
        showMessage(noModuleText());
        return;
    }
    const Translation *translation = m_library->choose(m_translation->currentData().toString());
    const auto spans = reading::chapterSpans(m_reading->toStdString());
    const auto verses = spans
        ? m_library->passage(translation->module, *spans, {m_red->isChecked()})
        : std::nullopt;
    if (!verses || verses->empty()) {
        m_text->setHtml(textParagraph(noPassageText(*m_reading)));
        setWindowTitle(QGuiApplication::applicationDisplayName());
        return;
    }
    m_text->setHtml(passageHtml(*verses));
    m_text->verticalScrollBar()->setValue(0);
    setWindowTitle(*m_reading + QStringLiteral(" (") + translation->abbreviation
                   + QLatin1Char(')'));
}

void ReaderWindow::comeForward()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace reader

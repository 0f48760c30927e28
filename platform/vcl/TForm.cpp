// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TForm.h"

#include "platform/vcl/FontSubstitution.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/WindowFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace platform {
namespace {

TForm *theMainForm = nullptr;

// A plain top-level widget reads as a "filler" to screen readers; a form is a frame when it is
// the main window and a dialog otherwise, named by its caption as Qt names its windows.
QAccessibleInterface *formAccessible(const QString &, QObject *object)
{
    auto *form = qobject_cast<TForm *>(object);
    if (!form || !form->isWindow())
        return nullptr;
    return new QAccessibleWidget(
        form, form == TForm::mainForm() ? QAccessible::Window : QAccessible::Dialog);
}

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(formAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    if (!theMainForm)
        theMainForm = this;
}

TForm::~TForm()
{
    if (theMainForm == this)
        theMainForm = nullptr;
}

TForm *TForm::mainForm()
{
    return theMainForm;
}

void TForm::setFormStyle(TFormStyle style)
{
    if (style == m_formStyle)
        return;
    m_formStyle = style;
    const Qt::WindowFlags flags =
        windowFlags().setFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
    // QWidget::setWindowFlags would hide and re-create the window. The X11 platform switches the
    // window manager's "above" state of a mapped window in place when the QWindow's flags change.
    overrideWindowFlags(flags);
    if (QWindow *window = windowHandle()) {
        window->setFlags(flags);
        // Qt has written its own frame request again.
        if (m_dialogFrame)
            requestDialogFrame(window);
    }
}

void TForm::applyStoredLayout()
{
    applyLayoutFonts(this);
    const QString icon = property("icon").toString();
    if (!icon.isEmpty())
        setWindowIcon(QIcon(TApplication::storedPicture(icon)));
    if (property("borderStyle").toString() == QLatin1String("bsDialog")) {
        // A dialog frame: fixed size, a title bar with the system menu and close box only.
        m_dialogFrame = true;
        setFixedSize(size());
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                       | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    if (property("position").toString() == QLatin1String("poScreenCenter"))
        m_position = poScreenCenter;
}

QPoint centredPosition(QSize screen, QSize outer)
{
    return {std::max(0, (screen.width() - outer.width()) / 2),
            std::max(0, (screen.height() - outer.height()) / 2)};
}

void TForm::placeOnFirstShow()
{
    if (m_position != poScreenCenter)
        return;
    // The frame is not known before the window is mapped; an open window of ours tells how
    // thick the window manager makes it.
    QSize frame(0, 0);
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other != this && other->isVisible()) {
            frame = other->frameGeometry().size() - other->size();
            break;
        }
    }
    move(centredPosition(QGuiApplication::primaryScreen()->geometry().size(), size() + frame));
    // Later showings open where the window last stood.
    m_position = poDesigned;
}

void TForm::stayAboveHost()
{
    TForm *host = mainForm();
    if (!host || host == this || !host->isVisible())
        return;
    // WM_TRANSIENT_FOR: the window manager stacks the form above its host, in the host's layer,
    // so that a host kept on top cannot hide it. Qt writes it for dialog windows only; the form
    // is hidden here, so changing its type shows nothing.
    const Qt::WindowFlags flags = (windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (windowFlags() != flags)
        setWindowFlags(flags);
    winId();
    windowHandle()->setTransientParent(host->windowHandle());
}

int TForm::showModal()
{
    placeOnFirstShow();
    m_modalResult = mrNone;
    stayAboveHost();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    if (auto *active = findChild<QWidget *>(property("activeControl").toString()))
        active->setFocus(Qt::ActiveWindowFocusReason);
    QEventLoop loop;
    m_modalLoop = &loop;
    if (isVisible() && m_modalResult == mrNone)
        loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

void TForm::setModalResult(int result)
{
    m_modalResult = result;
    // quit() lets the event that set the result finish before showModal returns.
    if (m_modalLoop && result != mrNone)
        m_modalLoop->quit();
}

void TForm::changeEvent(QEvent *event)
{
    // Some window managers offer to minimise any window, whatever its hints say, and Qt's own
    // title bar on Wayland offers to maximise it too; a dialog frame can be neither, so it comes
    // straight back.
    static constexpr Qt::WindowStates Refused = Qt::WindowMinimized | Qt::WindowMaximized;
    if (event->type() == QEvent::WindowStateChange && m_dialogFrame && (windowState() & Refused)) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Refused);
            if (isVisible())
                showNormal();
        });
    }
    QWidget::changeEvent(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    if (m_modalLoop && m_modalResult == mrNone)
        m_modalResult = mrCancel;
    QWidget::closeEvent(event);
}

void TForm::hideEvent(QHideEvent *event)
{
    if (m_modalLoop)
        m_modalLoop->quit();
    QWidget::hideEvent(event);
}

void TForm::showEvent(QShowEvent *event)
{
    // Sizing a label measures its text, and the program's first measurement sets up the whole
    // font database. A window built hidden at start-up pays for that when it is first shown, and
    // the event comes before the window is mapped, so its first frame has the labels' sizes.
    if (!m_labelsSized) {
        m_labelsSized = true;
        for (TLabel *label : findChildren<TLabel *>())
            label->autoSize();
    }
    // The native window exists now and is not mapped yet: the window manager reads the frame
    // request when it maps it.
    if (m_dialogFrame)
        requestDialogFrame(windowHandle());
    QWidget::showEvent(event);
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the default button wherever the focus is, as dialogs do.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (TBitBtn *button : findChildren<TBitBtn *>()) {
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace platform

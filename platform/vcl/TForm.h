// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QWidget>

class QEventLoop;

namespace platform {

enum TFormStyle { fsNormal = 0, fsStayOnTop = 3 };
enum TPosition { poDesigned, poScreenCenter };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// Where a window of outer size `outer` stands when centred on a screen of size `screen`: each
// edge halved as whole numbers, and 0 where the window is larger than the screen.
QPoint centredPosition(QSize screen, QSize outer);

// A top-level window built from a stored layout. Subclasses apply their layout in their
// constructor (uic's setupUi) and then call applyStoredLayout(), which gives every widget the
// stand-in for the font that the layout names ("vclFont") and the window its frame
// ("borderStyle": "bsDialog" is a fixed-size frame that can be moved and closed only) and its
// placement ("position": "poScreenCenter" centres the window on the screen when it is first
// shown); "activeControl" names the control that has the focus when the window is shown modally;
// "icon" names the stored picture that is the window's icon. Labels size themselves to their
// text when the window is first shown.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    // The outer top-left corner of the window on the screen, frame included.
    int left() const { return pos().x(); }
    int top() const { return pos().y(); }
    void setLeft(int left) { move(left, top()); }
    void setTop(int top) { move(left(), top); }

    TFormStyle formStyle() const { return m_formStyle; }
    // Keeps the window above ordinary windows or returns it to ordinary stacking, at once and
    // in place: position, size and contents stay. Setting the style it has changes nothing.
    void setFormStyle(TFormStyle style);

    // Shows the window modally: the program's other windows take no input until it closes.
    // Returns once a modal result is set (after the event that set it has been handled) or the
    // window is closed from its frame, which gives mrCancel. The window is hidden afterwards.
    int showModal();
    void setModalResult(int result);

    TPosition position() const { return m_position; }

    // The application's main window: the first form created, for as long as it lives. Screen
    // readers meet it as a frame, every other form as a dialog; a form shown modally stays
    // above it.
    static TForm *mainForm();

protected:
    void applyStoredLayout();
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeOnFirstShow();
    // Keeps a modal form above the window it was opened from, whatever that window's stacking.
    void stayAboveHost();

    TFormStyle m_formStyle = fsNormal;
    TPosition m_position = poDesigned;
    bool m_dialogFrame = false;
    bool m_labelsSized = false;
    int m_modalResult = mrNone;
    QEventLoop *m_modalLoop = nullptr;
};

} // namespace platform

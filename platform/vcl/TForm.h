// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QWidget>

namespace platform {

enum TFormStyle { fsNormal = 0, fsStayOnTop = 3 };

// A top-level window built from a stored layout. Subclasses apply their layout in their
// constructor (uic's setupUi) and then call applyStoredLayout(), which gives every widget the
// stand-in for the font that the layout names ("vclFont") and the window its frame
// ("borderStyle": "bsDialog" is a fixed-size frame that can be moved and closed only).
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    // The outer top-left corner of the window on the screen, frame included.
    int left() const { return pos().x(); }
    int top() const { return pos().y(); }
    void setLeft(int left) { move(left, top()); }
    void setTop(int top) { move(left(), top); }

    TFormStyle formStyle() const { return m_formStyle; }
    // Keeps the window above ordinary windows or returns it to ordinary stacking, at once and
    // in place: position, size and contents stay. Setting the style it has changes nothing.
    void setFormStyle(TFormStyle style);

protected:
    void applyStoredLayout();

private:
    TFormStyle m_formStyle = fsNormal;
};

} // namespace platform

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QLabel>

namespace platform {

// A caption drawn in its own font on its parent's background, sized to its text: one line
// without word wrap, or as many lines as wrapping within its width needs.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    // Sizes the label to its text in its current font, keeping its top-left corner.
    void autoSize();
};

// A picture, drawn stretched to the control's bounds or at its own size from the top-left.
class TImage : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString picture READ pictureName WRITE setPicture)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

public:
    explicit TImage(QWidget *parent = nullptr);

    QString pictureName() const { return m_name; }
    // Shows the stored picture of that name; an empty or unknown name shows none.
    void setPicture(const QString &name);
    bool stretch() const { return hasScaledContents(); }
    void setStretch(bool stretch) { setScaledContents(stretch); }

private:
    QString m_name;
};

} // namespace platform

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace platform {

enum TButtonLayout { blGlyphLeft, blGlyphRight };
enum TBitBtnKind { bkCustom, bkOK };

// A push button with a glyph, a caption or both, drawn with a classic raised bevel. Glyph and
// caption are placed as a group by Margin and Spacing (-1 meaning "centre"). The colour of the
// glyph's bottom-left pixel is transparent, so the button face shows through there.
class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString glyph READ glyphName WRITE setGlyph)
    Q_PROPERTY(int glyphLayout READ glyphLayout WRITE setGlyphLayout)
    Q_PROPERTY(int margin READ margin WRITE setMargin)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(int kind READ kind WRITE setKind)

public:
    explicit TBitBtn(QWidget *parent = nullptr);

    QString glyphName() const { return m_glyphName; }
    // Takes the stored picture of that name as the glyph; an empty or unknown name removes it.
    void setGlyph(const QString &name);
    const QPixmap &glyph() const { return m_glyph; }

    int glyphLayout() const { return m_layout; }
    void setGlyphLayout(int layout);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    // bkOK gives the caption "OK", the tick glyph, the default-button role and an accepting
    // click; bkCustom gives nothing of its own.
    int kind() const { return m_kind; }
    void setKind(int kind);

    // The inside of the bevel: what a caption must fit in to be shown whole.
    QRect faceRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeGroup(QRect *glyphOut, QRect *captionOut) const;

    QString m_glyphName;
    QPixmap m_glyph;
    int m_layout = blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    int m_kind = bkCustom;
};

} // namespace platform

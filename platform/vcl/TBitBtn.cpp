// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TBitBtn.h"

#include "platform/vcl/ButtonGroup.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"

#include <QBitmap>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace platform {
namespace {

// The bevel: a black outline, a one-pixel highlight at the top and left, a two-pixel shadow at
// the bottom and right.
constexpr int BevelTopLeft = 2;
constexpr int BevelBottomRight = 3;

QPixmap withTransparentGround(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return pixmap;
    QPixmap out = pixmap;
    const QImage image = pixmap.toImage();
    const QColor ground = image.pixelColor(0, image.height() - 1);
    out.setMask(pixmap.createMaskFromColor(ground, Qt::MaskInColor));
    return out;
}

// The glyphs are drawn in black ink on their ground. On a face of another palette that ink is
// the face's own text colour, so that an arrow on a dark face is as plain as on a light one;
// every other colour of the glyph, and its shape, stays.
QPixmap inked(const QPixmap &glyph, const QColor &ink)
{
    if (glyph.isNull() || ink.rgb() == qRgb(0, 0, 0))
        return glyph;
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == qRgb(0, 0, 0)) // opaque black; the ground is transparent
                line[x] = ink.rgb();
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

TBitBtn::TBitBtn(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
}

void TBitBtn::setGlyph(const QString &name)
{
    m_glyphName = name;
    m_glyph = withTransparentGround(TApplication::storedPicture(name));
    update();
}

void TBitBtn::setGlyphLayout(int layout)
{
    m_layout = layout;
    update();
}

void TBitBtn::setMargin(int margin)
{
    m_margin = margin;
    update();
}

void TBitBtn::setSpacing(int spacing)
{
    m_spacing = spacing;
    update();
}

void TBitBtn::setKind(int kind)
{
    m_kind = kind;
    if (kind == bkOK) {
        setText(QStringLiteral("OK"));
        setGlyph(QStringLiteral("ok"));
        setDefault(true);
        // The modal result goes to the form first; the form's own click handler, connected
        // after the layout is applied, runs after it.
        connect(this, &QPushButton::clicked, this, [this] {
            if (auto *form = qobject_cast<TForm *>(window()))
                form->setModalResult(mrOk);
        });
    }
}

QRect TBitBtn::faceRect() const
{
    return rect().adjusted(BevelTopLeft, BevelTopLeft, -BevelBottomRight, -BevelBottomRight);
}

void TBitBtn::placeGroup(QRect *glyphOut, QRect *captionOut) const
{
    const QSize client = size();
    const QSize glyphSize = m_glyph.isNull() ? QSize() : m_glyph.size();
    const QString caption = text();
    const QSize textSize = caption.isEmpty()
        ? QSize()
        : fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, caption).size();

    const GroupPlaces places = placeButtonGroup(
        {client.width(), client.height()}, {glyphSize.width(), glyphSize.height()},
        {textSize.width(), textSize.height()}, m_margin, m_spacing, m_layout == blGlyphRight);
    const QPoint glyphPos(places.glyphLeft, places.glyphTop);
    const QPoint textPos(places.captionLeft, places.captionTop);
    *glyphOut = QRect(glyphPos, glyphSize);
    *captionOut = QRect(textPos, textSize);
}

void TBitBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QRect r = rect();
    const bool down = isDown() || isChecked();

    p.fillRect(r, pal.button());
    // Outline without its corner pixels, as the classic buttons have.
    p.setPen(Qt::black);
    p.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
    p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    p.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
    p.drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
    const QRect in = r.adjusted(1, 1, -1, -1);
    if (down) {
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(in.topLeft(), in.topRight());
        p.drawLine(in.topLeft(), in.bottomLeft());
    } else {
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(in.topLeft(), in.topRight() - QPoint(1, 0));
        p.drawLine(in.topLeft(), in.bottomLeft() - QPoint(0, 1));
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(in.bottomLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomRight());
        p.drawLine(in.bottomLeft() + QPoint(1, -1), in.bottomRight() - QPoint(1, 1));
        p.drawLine(in.topRight() + QPoint(-1, 1), in.bottomRight() - QPoint(1, 1));
    }

    QRect glyph, caption;
    placeGroup(&glyph, &caption);
    const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
    const QColor ink =
        pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    if (!m_glyph.isNull())
        p.drawPixmap(glyph.topLeft() + shift, inked(m_glyph, ink));
    if (!text().isEmpty()) {
        p.setPen(ink);
        p.setFont(font());
        p.drawText(caption.translated(shift), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        const QRect content = text().isEmpty() ? glyph : caption;
        option.rect = content.adjusted(-1, -1, 1, 1).translated(shift) & faceRect();
        option.backgroundColor = pal.color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

} // namespace platform

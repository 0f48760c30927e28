// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TPanel.h"

#include <QPainter>

namespace platform {
namespace {

// Draws one bevel of `width` lines inside `r` and returns what is left inside it.
QRect drawBevel(QPainter &p, QRect r, int bevel, int width, const QPalette &pal)
{
    // The rectangle comes back whole, so an inner bevel then starts at the panel's edge.
    if (bevel == bvNone)
        return r;
    const QColor topLeft = pal.color(bevel == bvLowered ? QPalette::Dark : QPalette::Light);
    const QColor bottomRight = pal.color(bevel == bvLowered ? QPalette::Light : QPalette::Dark);
    // With width 2, a 100x50 rectangle gets rings at offsets 0 and 1 and leaves 96x46 at (2, 2); a
    // width of 0 or less draws nothing.
    for (int i = 0; i < width; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, so this colour takes the bottom-left and top-right corner pixels that both
        // pairs of lines share.
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

} // namespace

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent draws only the bevel lines; the face between them comes from this automatic fill.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void TPanel::setBevelOuter(int bevel)
{
    m_outer = bevel;
    update();
}

void TPanel::setBevelInner(int bevel)
{
    m_inner = bevel;
    update();
}

void TPanel::setBevelWidth(int width)
{
    m_width = width;
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect inside = drawBevel(p, rect(), m_outer, m_width, palette());
    drawBevel(p, inside, m_inner, m_width, palette());
}

} // namespace platform

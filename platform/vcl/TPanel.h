// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include <QWidget>

namespace platform {

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A plain rectangle with an outer and an inner bevel, each a line of `bevelWidth` pixels:
// lowered draws the shadow at the top and left, raised at the bottom and right.
class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)

public:
    explicit TPanel(QWidget *parent = nullptr);

    int bevelOuter() const { return m_outer; }
    void setBevelOuter(int bevel);
    int bevelInner() const { return m_inner; }
    void setBevelInner(int bevel);
    int bevelWidth() const { return m_width; }
    void setBevelWidth(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_outer = bvRaised;
    int m_inner = bvNone;
    int m_width = 1;
};

} // namespace platform

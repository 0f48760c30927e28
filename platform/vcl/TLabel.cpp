// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TLabel.h"

#include "platform/vcl/TApplication.h"

#include <QFontMetrics>

namespace platform {

// Text and picture controls on top of QLabel, both with zero contents margins and top-left
// alignment so that their content starts at the control's own corner.
TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(false);
}

void TLabel::autoSize()
{
    if (wordWrap()) {
        resize(width(), heightForWidth(width()));
    } else {
        // The bare text width is enough only because the constructor zeroed margin and indent; an
        // inset would cut the text off.
        const QFontMetrics metrics(font());
        resize(metrics.horizontalAdvance(text()), metrics.height());
    }
}

TImage::TImage(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
}

void TImage::setPicture(const QString &name)
{
    m_name = name;
    setPixmap(TApplication::storedPicture(name));
}

} // namespace platform

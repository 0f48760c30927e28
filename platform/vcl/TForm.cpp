// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "TForm.h"

#include "platform/vcl/FontSubstitution.h"

#include <QWindow>

namespace platform {

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
}

void TForm::setFormStyle(TFormStyle style)
{
    if (style == m_formStyle)
        return;
    m_formStyle = style;
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint,
                                                        style == fsStayOnTop);
    // QWidget::setWindowFlags would hide and re-create the window. The X11 platform switches the
    // window manager's "above" state of a mapped window in place when the QWindow's flags change.
    overrideWindowFlags(flags);
    if (QWindow *window = windowHandle())
        window->setFlags(flags);
}

void TForm::applyStoredLayout()
{
    applyLayoutFonts(this);
    if (property("borderStyle").toString() == QLatin1String("bsDialog")) {
        // A dialog frame: fixed size, a title bar with the system menu and close box only.
        setFixedSize(size());
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                       | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
}

} // namespace platform

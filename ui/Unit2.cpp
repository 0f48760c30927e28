// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "Unit2.h"

#include "platform/vcl/TApplication.h"

// Builds the About dialog from its stored layout; the OK button hides it through the global
// AboutBox, which must be set before a click.
TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent)
    : platform::TForm(parent)
{
    setupUi(this);
    applyStoredLayout();
    platform::connectHandler(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick(QObject *)
{
    AboutBox->hide();
}

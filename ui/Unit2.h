// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/vcl/TForm.h"
#include "ui_AboutBox.h"

// The About dialog: the product name and version, a note to the users, and an OK button. It is
// built hidden at start-up from the stored form "AboutBox" and shown modally on request.
class TAboutBox : public platform::TForm, private Ui::TAboutBox {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    void OKButtonClick(QObject *Sender);

    using Ui::TAboutBox::Comments;
    using Ui::TAboutBox::Copyright;
    using Ui::TAboutBox::Image1;
    using Ui::TAboutBox::OKButton;
    using Ui::TAboutBox::Panel1;
    using Ui::TAboutBox::ProductName;
    using Ui::TAboutBox::ProgramIcon;
    using Ui::TAboutBox::Version;
};

extern TAboutBox *AboutBox;

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "VerseLink.h"

namespace verselink {

// Joins the press sequence to the real conversation, launcher and window. The object is itself the
// PressSystem that its m_sequence member drives: press enters the sequence, which calls back into
// the private overrides here, and these pass each step on, converting between standard and Qt
// strings. The conversation and the launcher are held by reference and must outlive this object.
VersePresses::VersePresses(platform::TDdeClientConv &conversation,
                           platform::ProgramLauncher &launcher, PressSource source)
    : m_conversation(conversation)
    , m_launcher(launcher)
    , m_source(std::move(source))
    , m_sequence(*this, [this] { Q_EMIT idle(); })
{
}

VersePresses::~VersePresses()
{
    // Must happen in this body: abandon may call closeLink on this object, which needs the
    // override and m_conversation still in place. PressSequence has no destructor that would do
    // it.
    m_sequence.abandon();
}

void VersePresses::press()
{
    m_sequence.press();
}

std::string VersePresses::qvDir()
{
    return m_source.qvDir();
}

std::string VersePresses::caption()
{
    return m_source.caption().toStdString();
}

std::string VersePresses::selectedRow()
{
    return m_source.selectedRow();
}

void VersePresses::winExec(const std::string &commandLine, int showCommand,
                           std::function<void(unsigned result)> done)
{
    // Answers for this object only while it lives.
    m_launcher.winExec(commandLine, showCommand, this, std::move(done));
}

void VersePresses::setConnectModeManual()
{
    m_conversation.setConnectMode(platform::ddeManual);
}

void VersePresses::closeLink()
{
    m_conversation.closeLink();
}

void VersePresses::setServiceApplication(const std::string &command)
{
    m_conversation.setServiceApplication(command);
}

void VersePresses::setLink(std::string_view service, std::string_view topic)
{
    // A string_view need not end in NUL, so the sizes go along.
    m_conversation.setLink(
        QString::fromUtf8(service.data(), static_cast<qsizetype>(service.size())),
        QString::fromUtf8(topic.data(), static_cast<qsizetype>(topic.size())));
}

void VersePresses::openLink(std::function<void(bool opened)> done)
{
    m_conversation.openLink(std::move(done));
}

void VersePresses::executeMacro(const std::string &macro)
{
    m_conversation.executeMacro(QByteArray::fromStdString(macro));
}

} // namespace verselink

// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/dde/DdeBusName.h"

#include <QString>

// The names of the DDE-style conversation on the session bus (see docs/dde-over-dbus.md).

namespace platform {

// The clipboard format of plain text, the format of a conversation unless its server names
// another.
inline constexpr quint32 CF_TEXT = 1;

inline constexpr char DdeServerPath[] = "/org/pelarin/Dde";
inline constexpr char DdeServerInterface[] = "org.pelarin.Dde.Server";
inline constexpr char DdeConversationInterface[] = "org.pelarin.Dde.Conversation";
inline constexpr char DdeConversationPathPrefix[] = "/org/pelarin/Dde/conversation/";

// Errors a server answers with.
inline constexpr char DdeErrorTopicRefused[] = "org.pelarin.Dde.Error.TopicRefused";
inline constexpr char DdeErrorNoConversation[] = "org.pelarin.Dde.Error.NoConversation";
inline constexpr char DdeErrorNotProcessed[] = "org.pelarin.Dde.Error.NotProcessed";
inline constexpr char DdeErrorTooManyConversations[] = "org.pelarin.Dde.Error.TooManyConversations";

// DDE names ignore case: ASCII a-z become A-Z, everything else stays as it is.
QString foldDdeName(const QString &name);

// ddeBusName of the service's UTF-8.
QString ddeBusName(const QString &service);

} // namespace platform

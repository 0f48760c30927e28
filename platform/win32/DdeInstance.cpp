// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DdeInstance.h"

#include "platform/text/Ascii.h"

#include <windows.h>

#include <ddeml.h>

#include <algorithm>

namespace platform {
namespace {

// The library calls back on the thread of the instance, which has one.
thread_local DdeInstance *threadInstance = nullptr;

HDDEDATA CALLBACK ddeCallback(UINT type, UINT, HCONV, HSZ service, HSZ, HDDEDATA, ULONG_PTR,
                              ULONG_PTR)
{
    if (type == XTYP_REGISTER && threadInstance) {
        char name[256];
        const DWORD length =
            DdeQueryStringA(threadInstance->id(), service, name, sizeof name, CP_WINANSI);
        threadInstance->registered(std::string(name, length));
    }
    return nullptr;
}

} // namespace

DdeInstance::DdeInstance()
{
    DWORD id = 0;
    // A client: no server's connects, pokes or advises to hear of, only registrations.
    m_error = DdeInitializeA(&id, ddeCallback,
                             APPCMD_CLIENTONLY | CBF_SKIP_CONNECT_CONFIRMS | CBF_SKIP_DISCONNECTS
                                 | CBF_FAIL_ALLSVRXACTIONS,
                             0);
    if (m_error == DMLERR_NO_ERROR) {
        m_id = id;
        threadInstance = this;
    }
}

DdeInstance::~DdeInstance()
{
    if (m_id != 0)
        DdeUninitialize(m_id);
    if (threadInstance == this)
        threadInstance = nullptr;
}

unsigned DdeInstance::registrations(std::string_view service) const
{
    return static_cast<unsigned>(
        std::count_if(m_registered.begin(), m_registered.end(), [service](const std::string &name) {
            return equalIgnoringAsciiCase(name, service);
        }));
}

void DdeInstance::registered(std::string service)
{
    m_registered.push_back(std::move(service));
}

} // namespace platform

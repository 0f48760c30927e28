/* SPDX-License-Identifier: GPL-2.0-or-later */
/* SPDX-FileCopyrightText: 2026 The Pelarin developers */

/* The end-to-end tests' Bible program: a DDEML server of service QVWIN, topic VERSES, ANSI
 * names and CF_TEXT, that writes what it is given to executes.log beside itself, one line per
 * event, as hexadecimal bytes so that a NUL shows:
 *   start <show command> <command line>
 *   execute <bytes in hex>
 * A second copy only logs its start and ends, as one copy of a Bible program serves.
 * QVWIN_DELAY_MS in the environment holds the registration back that many milliseconds. */

#include <windows.h>

#include <ddeml.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static DWORD instance;
static HSZ service;
static HSZ topic;
static char logPath[MAX_PATH];

static void logLine(const char *kind, const char *text)
{
    FILE *log = fopen(logPath, "ab");
    if (!log)
        return;
    fprintf(log, "%s %s\n", kind, text);
    fclose(log);
}

static HDDEDATA CALLBACK callback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2,
                                  HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2)
{
    (void)conversation;
    (void)data1;
    (void)data2;
    (void)format;
    switch (type) {
    case XTYP_CONNECT:
        return (HDDEDATA)(ULONG_PTR)(DdeCmpStringHandles(hsz1, topic) == 0
                                     && DdeCmpStringHandles(hsz2, service) == 0);
    case XTYP_EXECUTE: {
        DWORD size = 0;
        const BYTE *bytes = DdeAccessData(data, &size);
        char *hex = malloc(size * 2 + 1);
        for (DWORD i = 0; i < size; ++i)
            sprintf(hex + 2 * i, "%02x", bytes[i]);
        hex[size * 2] = '\0';
        DdeUnaccessData(data);
        logLine("execute", hex);
        free(hex);
        return (HDDEDATA)DDE_FACK;
    }
    }
    return NULL;
}

int WINAPI WinMain(HINSTANCE self, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)previous;
    GetModuleFileNameA(self, logPath, MAX_PATH);
    strcpy(strrchr(logPath, '\\') + 1, "executes.log");
    char started[MAX_PATH + 16];
    snprintf(started, sizeof started, "%d %s", show, GetCommandLineA());
    logLine("start", started);
    (void)commandLine;

    CreateMutexA(NULL, TRUE, "pelarin-tests-qvwin");
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return 0;

    const char *delay = getenv("QVWIN_DELAY_MS");
    if (delay)
        Sleep((DWORD)atoi(delay));
    if (DdeInitializeA(&instance, callback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS, 0)
        != DMLERR_NO_ERROR)
        return 1;
    service = DdeCreateStringHandleA(instance, "QVWIN", CP_WINANSI);
    topic = DdeCreateStringHandleA(instance, "VERSES", CP_WINANSI);
    DdeNameService(instance, service, NULL, DNS_REGISTER);

    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DdeUninitialize(instance);
    return 0;
}

/* SPDX-License-Identifier: GPL-2.0-or-later */
/* SPDX-FileCopyrightText: 2026 The Pelarin developers */

/* Drives Pelarin's windows for the end-to-end tests, as a user's clicks would, and says what
 * they show. Prints its answer on standard output (UTF-8) and exits 0, or 1 when the window
 * is not there.
 *   drive click ID        a click on the main window's control ID (posted, so a modal
 *                         dialog that it opens does not hold the helper)
 *   drive text ID         the control's caption
 *   drive checked ID      1 or 0
 *   drive window CLASS    "visible|hidden enabled|disabled topmost|normal LEFT TOP WIDTH HEIGHT"
 *   drive answers CLASS   "answers" when the window handles a message within 200 ms, else "hung"
 *   drive ok              the About dialog's OK button
 *   drive close           closes the main window as its system menu does
 *   drive focus CLASS     the id of the control of window CLASS that has the keyboard focus
 *   drive key CLASS KEY   presses KEY (tab, return, escape, space) on that control
 *   drive move CLASS X Y  moves that window, as a drag of its caption would
 *   drive frame CLASS     "sizable|fixed minimise|nominimise maximise|nomaximise"
 *   drive message         the text of the program's message box, which it then closes with OK
 *   drive screen          the screen's size: WIDTH HEIGHT
 *   drive appdata         the folder of the user's roaming application data */

#include <windows.h>

#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static HWND mainWindow(void)
{
    return FindWindowW(L"TForm1", NULL);
}

/* The top-level window of the class named in UTF-8, or NULL. */
static HWND windowOfClass(const char *className)
{
    wchar_t name[64];
    MultiByteToWideChar(CP_UTF8, 0, className, -1, name, 64);
    return FindWindowW(name, NULL);
}

static void printWide(const wchar_t *text)
{
    char bytes[1024];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    printf("%s\n", bytes);
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const char *verb = argv[1];
    if (strcmp(verb, "screen") == 0) {
        printf("%d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return 0;
    }
    if (strcmp(verb, "appdata") == 0) {
        wchar_t *folder = NULL;
        if (FAILED(SHGetKnownFolderPath(&FOLDERID_RoamingAppData, 0, NULL, &folder)))
            return 1;
        printWide(folder);
        return 0;
    }
    if (strcmp(verb, "message") == 0) {
        HWND box = FindWindowW(L"#32770", L"Pelarin");
        if (!box)
            return 1;
        wchar_t text[512] = L"";
        HWND child = NULL;
        /* The message is the box's one static text with words in it. */
        while ((child = FindWindowExW(box, child, L"Static", NULL)) != NULL) {
            wchar_t words[512];
            if (GetWindowTextW(child, words, 512) > 0)
                wcscpy(text, words);
        }
        printWide(text);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
    if (strcmp(verb, "focus") == 0 || strcmp(verb, "key") == 0 || strcmp(verb, "frame") == 0
        || strcmp(verb, "move") == 0) {
        HWND window = argc < 3 ? NULL : windowOfClass(argv[2]);
        if (!window)
            return argc < 3 ? 2 : 1;
        if (strcmp(verb, "move") == 0) {
            if (argc < 5)
                return 2;
            SetWindowPos(window, NULL, atoi(argv[3]), atoi(argv[4]), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        if (strcmp(verb, "frame") == 0) {
            const LONG style = GetWindowLongW(window, GWL_STYLE);
            printf("%s %s %s\n", (style & WS_THICKFRAME) ? "sizable" : "fixed",
                   (style & WS_MINIMIZEBOX) ? "minimise" : "nominimise",
                   (style & WS_MAXIMIZEBOX) ? "maximise" : "nomaximise");
            return 0;
        }
        GUITHREADINFO info = {sizeof info};
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info) || !info.hwndFocus)
            return 1;
        if (strcmp(verb, "focus") == 0) {
            printf("%d\n", GetDlgCtrlID(info.hwndFocus));
            return 0;
        }
        if (argc < 4)
            return 2;
        const WPARAM key = strcmp(argv[3], "tab") == 0      ? VK_TAB
                         : strcmp(argv[3], "return") == 0   ? VK_RETURN
                         : strcmp(argv[3], "escape") == 0   ? VK_ESCAPE
                                                            : VK_SPACE;
        PostMessageW(info.hwndFocus, WM_KEYDOWN, key, 1);
        PostMessageW(info.hwndFocus, WM_KEYUP, key, 0xC0000001);
        return 0;
    }
    if (strcmp(verb, "window") == 0 || strcmp(verb, "answers") == 0) {
        HWND window = argc < 3 ? NULL : windowOfClass(argv[2]);
        if (!window)
            return argc < 3 ? 2 : 1;
        if (strcmp(verb, "answers") == 0) {
            DWORD_PTR result = 0;
            const LRESULT answered =
                SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &result);
            printf("%s\n", answered ? "answers" : "hung");
            return 0;
        }
        RECT frame;
        GetWindowRect(window, &frame);
        const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
        printf("%s %s %s %ld %ld %ld %ld\n", IsWindowVisible(window) ? "visible" : "hidden",
               IsWindowEnabled(window) ? "enabled" : "disabled",
               (exStyle & WS_EX_TOPMOST) ? "topmost" : "normal", frame.left, frame.top,
               frame.right - frame.left, frame.bottom - frame.top);
        return 0;
    }
    if (strcmp(verb, "ok") == 0) {
        HWND box = FindWindowW(L"TAboutBox", NULL);
        if (!box)
            return 1;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(box, IDOK));
        return 0;
    }
    HWND window = mainWindow();
    if (!window)
        return 1;
    if (strcmp(verb, "close") == 0) {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (argc < 3)
        return 2;
    const int id = atoi(argv[2]);
    HWND control = GetDlgItem(window, id);
    if (!control)
        return 1;
    if (strcmp(verb, "click") == 0) {
        if (id == 100) {
            /* The check box toggles itself on a click; a posted BM_CLICK does the same. */
            PostMessageW(control, BM_CLICK, 0, 0);
        } else {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control);
        }
        return 0;
    }
    if (strcmp(verb, "text") == 0) {
        wchar_t text[512];
        GetWindowTextW(control, text, 512);
        printWide(text);
        return 0;
    }
    if (strcmp(verb, "checked") == 0) {
        printf("%d\n", SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
    }
    return 2;
}

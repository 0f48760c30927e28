; SPDX-License-Identifier: GPL-2.0-or-later
; SPDX-FileCopyrightText: 2026 The Pelarin developers
;
; The Windows installer: Pelarin in Program Files\Pelarin, its entry in the Start menu and in
; the system's list of programs, and an uninstaller that takes away what this put there. The
; user's settings (pelarin.ini in the application data) are the user's and stay.
; makensis -DVERSION=... -DPROGRAM=pelarin.exe -DICON=pelarin.ico -DLICENCE=LICENSE
;          -DOUTFILE=... installer.nsi

Unicode true
; 64-bit: the program is, and a 64-bit system need run no 32-bit installer.
Target amd64-unicode
SetCompressor /SOLID lzma

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelarin"

Name "Pelarin"
OutFile "${OUTFILE}"
; The program's own icon, on the installer and the uninstaller alike.
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Pelarin"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

LicenseData "${LICENCE}"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "/oname=pelarin.exe" "${PROGRAM}"
    File "/oname=LICENSE.txt" "${LICENCE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Pelarin.lnk" "$INSTDIR\pelarin.exe"
    WriteRegStr HKLM "${KEY}" "DisplayName" "Pelarin"
    WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${KEY}" "Publisher" "The Pelarin developers"
    WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\pelarin.exe"
    WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Pelarin.lnk"
    Delete "$INSTDIR\pelarin.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: whatever else the folder holds was not ours to remove.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${KEY}"
SectionEnd

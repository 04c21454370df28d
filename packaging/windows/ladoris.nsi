; The Windows setup program, built by scripts/build-windows:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.8 -DBINDIR=<build>/bin -DOUTFILE=<installer.exe> ladoris.nsi
; makensis works in this folder, so the paths given to it are absolute. The setup installs for
; the current user alone, into the user's own programs folder, so it needs no administrator:
; the program, its help file, a Start-menu shortcut and an uninstaller that the system's list
; of programs knows. /S installs (and the uninstaller's /S removes) silently.

Unicode true
!include MUI2.nsh

!ifndef VERSION | BINDIR | OUTFILE
    !error "VERSION, BINDIR and OUTFILE are given on the command line"
!endif

!define PRODUCT "Ладорис: тесты о любви"
!define PUBLISHER "Савелий Тормирин"
; A file name cannot hold the colon.
!define SHORTCUT "$SMPROGRAMS\Ладорис — тесты о любви.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ladoris"

Name "${PRODUCT}"
; Each page's bottom line, else the build tool's name and version.
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Ladoris"
RequestExecutionLevel user
; UNCOMPRESSED: for the tests, which read the pages' texts in the file.
!ifdef UNCOMPRESSED
    SetCompress off
!else
    SetCompressor /SOLID lzma
!endif
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=1049 FileDescription "Установка программы «${PRODUCT}»"
VIAddVersionKey /LANG=1049 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1049 LegalCopyright "© 2001 ${PUBLISHER}"
VIAddVersionKey /LANG=1049 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1049 ProductVersion "${VERSION}"

!define MUI_ICON "../../assets/ladoris.ico"
!define MUI_UNICON "../../assets/ladoris.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\ladoris.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section
    SetOutPath "$INSTDIR"
    File "${BINDIR}/ladoris.exe"
    File "${BINDIR}/Lovehelp.hlp"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\ladoris.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\ladoris.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

Section Uninstall
    Delete "${SHORTCUT}"
    Delete "$INSTDIR\ladoris.exe"
    Delete "$INSTDIR\Lovehelp.hlp"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

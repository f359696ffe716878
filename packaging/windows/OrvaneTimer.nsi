; The Windows installer of Orvane Timer, built by scripts/windows-build.sh with Debian's makensis:
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.5.3.1 -DSTAGE=<unpacked zip folder> -DOUTFILE=<exe>
;     packaging/windows/OrvaneTimer.nsi
; It installs for the player alone, without administrator rights, into their own programs folder,
; and keeps the player's settings and data files over an upgrade. Its texts are Korean, English on
; an English Windows. Paths on the building machine are written with "/", paths on the
; player's Windows with "\".
; makensis works in this folder, so the icon beside this script is found by its bare name.

; A 64-bit installer for a 64-bit program: it runs where the timer runs.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!ifndef VERSION
  !error "VERSION is not defined (-DVERSION=...)"
!endif
!ifndef STAGE
  !error "STAGE is not defined (-DSTAGE=<folder of the unpacked zip>)"
!endif
!ifndef OUTFILE
  !define OUTFILE "OrvaneTimer-${VERSION}-win64-setup.exe"
!endif

!define APP_EXE "OrvaneTimer.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvaneTimer"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define PUBLISHER "Orvane Timer developers"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

Name "$(APP_NAME)"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\OrvaneTimer"
; An upgrade goes where the earlier version went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Orvane Timer ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Orvane Timer"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Orvane Timer ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT licence, the Orvane Timer developers"

!define MUI_ICON "OrvaneTimer.ico"
!define MUI_UNICON "OrvaneTimer.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "$(RUN_NOW)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one a system of any other language gets.
!insertmacro MUI_LANGUAGE "Korean"
!insertmacro MUI_LANGUAGE "English"

LangString APP_NAME ${LANG_KOREAN} "Orvane 타이머"
LangString APP_NAME ${LANG_ENGLISH} "Orvane Timer"
LangString SHORTCUT_COMMENT ${LANG_KOREAN} "Orvane의 Velde시간, 문게이트, 아르바이트와 날씨를 한눈에 보여 줍니다"
LangString SHORTCUT_COMMENT ${LANG_ENGLISH} "Velde time, the moongate, part-time jobs and the weather of Orvane at a glance"
LangString RUN_NOW ${LANG_KOREAN} "Orvane 타이머 실행"
LangString RUN_NOW ${LANG_ENGLISH} "Start Orvane Timer"
LangString STILL_RUNNING ${LANG_KOREAN} "Orvane 타이머가 실행 중입니다.$\r$\n트레이 아이콘의 메뉴에서 종료한 뒤 다시 시도하세요."
LangString STILL_RUNNING ${LANG_ENGLISH} "Orvane Timer is running.$\r$\nQuit it from its tray icon's menu, then try again."
LangString REMOVE_SETTINGS ${LANG_KOREAN} "설정(OrvaneTimer.ini)과 데이터 파일(Sequence.lua, weathercommon.xml)도 지우시겠습니까?$\r$\n아니오를 고르면 다시 설치할 때 그대로 쓸 수 있습니다."
LangString REMOVE_SETTINGS ${LANG_ENGLISH} "Also remove your settings (OrvaneTimer.ini) and data files (Sequence.lua, weathercommon.xml)?$\r$\nChoose No to keep them for a later installation."

; The program's files, as the zip holds them; the data files and the settings are the player's.
!macro REMOVE_PROGRAM_FILES
  Delete "$INSTDIR\${APP_EXE}"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\tls"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\source"
!macroend

; A bundled data file is the player's to edit: an upgrade replaces it only while it is as an
; earlier installation left it (the time it was written then is kept in the registry), so a new
; version's schedules arrive and the player's own edits stay.
!macro INSTALL_DATA_FILE NAME
  StrCpy $4 "install"
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "Installed ${NAME}"
    GetFileTime "$INSTDIR\${NAME}" $2 $3
    ${If} "$1" != "$2:$3"
      StrCpy $4 "keep"
    ${EndIf}
  ${EndIf}
  ${If} $4 == "install"
    File "${STAGE}/${NAME}"
    GetFileTime "$INSTDIR\${NAME}" $2 $3
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Installed ${NAME}" "$2:$3"
  ${EndIf}
!macroend

; A running timer holds its executable open; Windows refuses to replace or delete it then.
!macro WAIT_UNTIL_NOT_RUNNING
  ${If} ${FileExists} "$INSTDIR\${APP_EXE}"
    retry_running:
    ClearErrors
    FileOpen $0 "$INSTDIR\${APP_EXE}" a
    ${If} ${Errors}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(STILL_RUNNING)" /SD IDCANCEL IDRETRY retry_running
      SetErrorLevel 3
      Quit
    ${EndIf}
    FileClose $0
  ${EndIf}
!macroend

Section "Orvane Timer" SecProgram
  SectionIn RO
  !insertmacro WAIT_UNTIL_NOT_RUNNING
  SetOutPath "$INSTDIR"
  ; An upgrade replaces the program whole: nothing of an older version stays behind.
  !insertmacro REMOVE_PROGRAM_FILES
  SetOverwrite on
  File "${STAGE}/${APP_EXE}"
  File "${STAGE}/*.dll"
  File "${STAGE}/README.txt"
  File "${STAGE}/LICENSE.txt"
  File "${STAGE}/THIRD-PARTY.txt"
  File /r "${STAGE}/platforms"
  File /r "${STAGE}/styles"
  File /r "${STAGE}/imageformats"
  File /r "${STAGE}/tls"
  File /r "${STAGE}/translations"
  File /r "${STAGE}/source"
  !insertmacro INSTALL_DATA_FILE "Sequence.lua"
  !insertmacro INSTALL_DATA_FILE "weathercommon.xml"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the timer in its folder, where it finds its data files.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\$(APP_NAME).lnk" "$INSTDIR\${APP_EXE}" "" \
      "$INSTDIR\${APP_EXE}" 0 SW_SHOWNORMAL "" "$(SHORTCUT_COMMENT)"

  ; "Apps and features"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "$(APP_NAME)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  !insertmacro WAIT_UNTIL_NOT_RUNNING
  !insertmacro REMOVE_PROGRAM_FILES
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\Orvane 타이머.lnk"
  Delete "$SMPROGRAMS\Orvane Timer.lnk"
  ; A start at login of a program that is gone would only fail.
  DeleteRegValue HKCU "${RUN_KEY}" "OrvaneTimer"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; The player's settings and data files go only when the player says so; a silent uninstall
  ; keeps them.
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(REMOVE_SETTINGS)" /SD IDNO IDNO keep
    Delete "$INSTDIR\OrvaneTimer.ini"
    Delete "$INSTDIR\Sequence.lua"
    Delete "$INSTDIR\weathercommon.xml"
    Delete "$LOCALAPPDATA\OrvaneTimer\OrvaneTimer.ini"
    RMDir "$LOCALAPPDATA\OrvaneTimer"
    Delete "$APPDATA\OrvaneTimer\OrvaneTimer.ini"
    Delete "$APPDATA\OrvaneTimer\Sequence.lua"
    Delete "$APPDATA\OrvaneTimer\weathercommon.xml"
    RMDir "$APPDATA\OrvaneTimer"
  keep:
  ; Removed only when nothing of the player's is left in it.
  SetOutPath "$TEMP"
  RMDir "$INSTDIR"
SectionEnd

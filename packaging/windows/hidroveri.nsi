; The Windows installer: a per-user install of hidroveri.exe and its documents
; under %LOCALAPPDATA%\Programs\hidroveri, with Start-menu entries and an entry
; in the user's list of installed apps. No administrator rights are asked for.
;
; tools/windows-installer.sh builds it with makensis, giving:
;   VERSION   the release version (1.1.0)
;   STAGE     a folder holding hidroveri.exe, the documents (README.md,
;             CHANGELOG.md, docs\), documents.nsh, which names each of them
;             (macros InstallDocuments and UninstallDocuments), and, when the
;             release has them, hidroveri.html (the page for the browser) and
;             hidroveri.xlsx (the workbook); HTML and XLSX are then defined
;   OUTFILE   the installer's path
;
; The uninstaller deletes the files, shortcuts and registry key listed here,
; each by name, and the folders only when that leaves them empty; the
; Documents\hidroveri folder, where the program writes its report, stays.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "${STAGE}\documents.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\hidroveri"
!define PUBLISHER "the hidroveri authors"
!define MENU "$SMPROGRAMS\hidroveri"

Name "hidroveri ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\hidroveri"
BrandingText "hidroveri ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "hidroveri ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "InternalName" "hidroveri-setup"
VIAddVersionKey /LANG=1033 "OriginalFilename" "hidroveri-${VERSION}-windows-x86_64-setup.exe"
VIAddVersionKey /LANG=1033 "ProductName" "hidroveri"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

; The finish page starts the program through its Start-menu entry, in
; Documents\hidroveri as from the Start menu.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartFromMenu
!define MUI_FINISHPAGE_RUN_TEXT "Start hidroveri (the report goes to Documents\hidroveri)"
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A Start-menu entry that opens Notepad on a document: the documents are
; Markdown text with CR LF line ends, which every Windows can show that way.
!macro NotepadEntry NAME FILE
  CreateShortcut "${MENU}\${NAME}.lnk" "$WINDIR\notepad.exe" '"$INSTDIR\${FILE}"'
!macroend

Function StartFromMenu
  ExecShell "" "${MENU}\hidroveri.lnk"
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${STAGE}\hidroveri.exe"
!ifdef HTML
  File "${STAGE}\hidroveri.html"
!endif
!ifdef XLSX
  File "${STAGE}\hidroveri.xlsx"
!endif
  !insertmacro InstallDocuments
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The program's entry starts in Documents\hidroveri, a folder the user can
  ; write to and find, so HIDROVERILERI.TXT lands there: a shortcut's working
  ; folder is the output folder at its creation.
  CreateDirectory "${MENU}"
  SetOutPath "$DOCUMENTS\hidroveri"
  CreateShortcut "${MENU}\hidroveri.lnk" "$INSTDIR\hidroveri.exe" "" "" "" "" "" \
    "Water properties after ITTC 2011; the report goes to Documents\hidroveri"
  SetOutPath "$INSTDIR"
  !insertmacro NotepadEntry "hidroveri README" "README.md"
  !insertmacro NotepadEntry "hidroveri accuracy" "docs\accuracy.md"
!ifdef HTML
  CreateShortcut "${MENU}\hidroveri in the browser.lnk" "$INSTDIR\hidroveri.html"
!endif
!ifdef XLSX
  CreateShortcut "${MENU}\hidroveri workbook.lnk" "$INSTDIR\hidroveri.xlsx"
!endif

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "hidroveri"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\hidroveri.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "${MENU}\hidroveri.lnk"
  Delete "${MENU}\hidroveri README.lnk"
  Delete "${MENU}\hidroveri accuracy.lnk"
!ifdef HTML
  Delete "${MENU}\hidroveri in the browser.lnk"
  Delete "$INSTDIR\hidroveri.html"
!endif
!ifdef XLSX
  Delete "${MENU}\hidroveri workbook.lnk"
  Delete "$INSTDIR\hidroveri.xlsx"
!endif
  RMDir "${MENU}"
  Delete "$INSTDIR\hidroveri.exe"
  !insertmacro UninstallDocuments
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

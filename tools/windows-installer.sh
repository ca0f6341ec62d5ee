#!/usr/bin/env bash
# Builds the Windows installer dist/hidroveri-VERSION-windows-x86_64-setup.exe
# with makensis (packaging/windows/hidroveri.nsi), from the folder the release
# zips: its hidroveri.exe and documents (README.md, CHANGELOG.md and docs/,
# with CR LF line ends), each of which it lists for the script. The page for the
# browser, dist/hidroveri-VERSION.html, and the workbook, dist/hidroveri-VERSION.xlsx,
# go in too when they are in dist/ already, as hidroveri.html and hidroveri.xlsx.
#
#   tools/windows-installer.sh ZIP_FOLDER VERSION [DIST]    (tools/release.sh runs it)
#
# DIST (default dist) is where the page and workbook are looked for and the
# installer is written.
#
# Every file is given the time SOURCE_DATE_EPOCH (which must be set), the time
# the installer records and the installed files carry.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 ZIP_FOLDER VERSION [DIST]" >&2; exit 2; }
from=$1
version=$2
dist=$(realpath "${3:-dist}")
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH to the release time}"
command -v makensis >/dev/null || { echo "windows-installer: missing: makensis (package nsis)" >&2; exit 2; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$from/hidroveri.exe" "$from/README.md" "$from/CHANGELOG.md" "$stage/"
cp -r "$from/docs" "$stage/"
# The documents, named one by one for the install and the uninstall.
documents=$(cd "$stage" && { ls README.md CHANGELOG.md; find docs -type f | LC_ALL=C sort; } | tr / '\\')
{
    echo '!macro InstallDocuments'
    echo '  SetOutPath "$INSTDIR\docs"'
    sed 's/.*/  File "\/oname=$INSTDIR\\&" "${STAGE}\\&"/' <<<"$documents"
    echo '!macroend'
    echo '!macro UninstallDocuments'
    sed 's/.*/  Delete "$INSTDIR\\&"/' <<<"$documents"
    echo '  RMDir "$INSTDIR\docs"'
    echo '!macroend'
} >"$stage/documents.nsh"
defines=()
for kind in html xlsx; do
    if [ -f "$dist/hidroveri-$version.$kind" ]; then
        cp "$dist/hidroveri-$version.$kind" "$stage/hidroveri.$kind"
        defines+=("-D${kind^^}")
    fi
done
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
    -DOUTFILE="$dist/hidroveri-$version-windows-x86_64-setup.exe" "${defines[@]}" \
    packaging/windows/hidroveri.nsi

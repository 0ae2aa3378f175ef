#!/usr/bin/env bash
# Builds the release of the committed tree: tools/release.sh
#
# Writes dist/Quillet-<version>.zip, whose one top folder Quillet-<version>/ holds Quillet2002.exe,
# Quillet2004.exe, the readmes README-en.txt and README-ja.txt, LICENSE.txt, THIRD-PARTY-NOTICES.txt,
# the notes for the package's vendor VENDOR-NOTES-en.txt and VENDOR-NOTES-ja.txt, and
# SHA256SUMS.txt; and dist/Quillet-<version>.buildinfo.txt (the commit and the versions of the
# tools that built it). The version is the one of project() in CMakeLists.txt.
#
# Only what is committed goes in: the tree of HEAD is exported to a fresh folder and built there
# with the windows preset, so uncommitted changes and old build files cannot leak in. The zip is
# the same bytes whenever and wherever the same commit is built with the same tools: the programs
# carry no time stamp or path, and every zip entry has the commit's time, mode 644, no extra
# fields, in a fixed order.
#
# The text files are kept in docs/release/ (LICENSE at the top of the tree) as UTF-8 with LF line
# ends and shipped for Notepad: CR LF line ends (older Notepads show LF-only files as one line),
# the English ones plain ASCII (the same bytes in every code page), the Japanese ones UTF-8 with a
# byte-order mark (Notepad reads it as UTF-8 on a Japanese and on an English Windows alike, where
# Shift_JIS would only read right on a Japanese one).
#
# Environment: QUILLET_RELEASE_WORK (the folder to build in, default build/release; emptied
# first), QUILLET_DIST (where the zip goes, default dist), QUILLET_JOBS (build jobs, default 2).
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$repo"

ensure_packages cmake ninja-build g++-mingw-w64-i686 libgtest-dev zip
git rev-parse --verify -q HEAD >/dev/null || die "no commit to build"
commit=$(git rev-parse HEAD)
version=$(git show HEAD:CMakeLists.txt | sed -n 's/^project(Quillet VERSION \([0-9][0-9.]*\) .*/\1/p')
[ -n "$version" ] || die "no version in project() of CMakeLists.txt"
git diff --quiet HEAD -- 2>/dev/null || echo "note: the work tree has uncommitted changes; they are not in the release"

work=$(realpath -m "${QUILLET_RELEASE_WORK:-build/release}")
dist=$(realpath -m "${QUILLET_DIST:-dist}")
zip_name=Quillet-$version.zip
# Every entry of the zip gets the commit's time (in UTC: zip stores local times).
export SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export TZ=UTC

say "exporting $commit (version $version) to $work/src"
rm -rf "$work"
mkdir -p "$work/src" "$work/stage" "$dist"
git archive --format=tar HEAD | tar -x -C "$work/src"

say "building Quillet2002.exe and Quillet2004.exe"
(repo=$work/src && build_preset windows "$work/src/build/windows" Quillet2002 Quillet2004)

say "packing $zip_name"
top=Quillet-$version
stage=$work/stage/$top
mkdir -p "$stage"
cp "$work/src/build/windows/bin/Quillet2002.exe" "$work/src/build/windows/bin/Quillet2004.exe" "$stage/"
# for_notepad SOURCE TARGET: the text with its version and commit filled in, CR LF line ends; a
# Japanese one (*-ja.txt) UTF-8 with a byte-order mark, any other plain ASCII.
for_notepad() {
    case $2 in
    *-ja.txt) iconv -f UTF-8 -t UTF-8 "$1" >/dev/null || die "$1 is not UTF-8" ;;
    *) ! LC_ALL=C grep -q '[^ -~]' "$1" || die "$1 must be plain ASCII" ;;
    esac
    {
        case $2 in *-ja.txt) printf '\357\273\277' ;; esac
        sed -e "s/@VERSION@/$version/g" -e "s/@COMMIT@/$commit/g" -e 's/\r$//' -e 's/$/\r/' "$1"
    } >"$2"
}
texts=$work/src/docs/release
for name in README-en.txt README-ja.txt THIRD-PARTY-NOTICES.txt VENDOR-NOTES-en.txt VENDOR-NOTES-ja.txt; do
    for_notepad "$texts/$name" "$stage/$name"
done
for_notepad "$work/src/LICENSE" "$stage/LICENSE.txt"
files=(Quillet2002.exe Quillet2004.exe README-en.txt README-ja.txt LICENSE.txt THIRD-PARTY-NOTICES.txt
    VENDOR-NOTES-en.txt VENDOR-NOTES-ja.txt)
# Notepad and Windows' own tools read the checksums: CR LF, and an extension that opens them.
(cd "$stage" && sha256sum "${files[@]}" | sed 's/$/\r/' >SHA256SUMS.txt)
files+=(SHA256SUMS.txt)
chmod 644 "${files[@]/#/$stage/}"
touch -d "@$SOURCE_DATE_EPOCH" "${files[@]/#/$stage/}"
rm -f "$dist/$zip_name"
# -X: no extra fields (owner, exact times); -D: no folder entries (unzip tools make the top folder
# from the entries' names); the entries in the order given.
(cd "$work/stage" && zip -q -X -D -9 "$dist/$zip_name" "${files[@]/#/$top/}")

{
    echo "Quillet $version"
    echo "commit $commit"
    echo "SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
    dpkg-query -W -f='${Package} ${Version}\n' cmake ninja-build gcc-mingw-w64-i686-win32 g++-mingw-w64-i686-win32 \
        binutils-mingw-w64-i686 mingw-w64-i686-dev zip 2>/dev/null
} >"$dist/Quillet-$version.buildinfo.txt"

echo
(cd "$stage" && tr -d '\r' <SHA256SUMS.txt)
(cd "$dist" && sha256sum "$zip_name")
echo "release: $dist/$zip_name"

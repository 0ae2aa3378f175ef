#!/usr/bin/env bash
# Runs every test of the project on Debian 12: the native unit tests, the same again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the fuzz targets, the release built twice and
# compared byte for byte, and the end-to-end tests of both programs under Wine + Xvfb. Installs
# what is missing first (as root, or through sudo).
#
# As root, the Wine part runs as the ordinary user "quillet" (created when missing): Wine run by
# root writes to read-only files, which some scenarios must see refused.
#
# tools/test.sh native asan fuzz release e2e: only the parts named (default: all five; fuzz runs
# each libFuzzer target for about a minute under ASan + UBSan).
# Environment: QUILLET_JOBS (build jobs, default 2), QUILLET_E2E_FILTER (a --gtest_filter for the
# end-to-end tests), QUILLET_E2E_USER (the user for the Wine part when run as root).
set -uo pipefail
source "$(dirname "$0")/common.sh"
cd "$repo"

results=()   # "name|seconds|ok or FAILED|passed|failed"
failures=0
passed_total=0
failed_total=0

# step NAME COMMAND...: runs one step, times it, records its outcome.
step() {
    local name=$1 start status
    shift
    say "$name"
    start=$(date +%s)
    "$@"
    status=$?
    local seconds=$(( $(date +%s) - start ))
    [ $status -eq 0 ] || failures=$((failures + 1))
    results+=("$name|$seconds|$([ $status -eq 0 ] && echo ok || echo FAILED)|${counted_passed:--}|${counted_failed:--}")
    counted_passed='' counted_failed=''
    return 0
}

# count_junit FILE...: reads the test and failure counts of JUnit/GoogleTest XML reports (a file
# that is not there counts nothing).
count_junit() {
    local file passed=0 failed=0
    for file in "$@"; do
        count_report "$file"
        passed=$((passed + counted_passed)) failed=$((failed + counted_failed))
    done
    counted_passed=$passed counted_failed=$failed
}

count_report() {
    local head tests failures errors skipped disabled
    [ -f "$1" ] || { counted_passed=0 counted_failed=0; return; }
    # The attributes of the first <testsuites> or <testsuite> element, which may span lines.
    head=$(tr '\n\t' '  ' <"$1" | grep -o -m1 '<testsuites\? [^>]*' | head -n1)
    attribute() { sed -n "s/.* $1=\"\([0-9]*\)\".*/\1/p" <<<"$head"; }
    tests=$(attribute tests) failures=$(attribute failures) errors=$(attribute errors)
    skipped=$(attribute skipped) disabled=$(attribute disabled)
    counted_failed=$(( ${failures:-0} + ${errors:-0} ))
    counted_passed=$(( ${tests:-0} - counted_failed - ${skipped:-0} - ${disabled:-0} ))
    passed_total=$((passed_total + counted_passed))
    failed_total=$((failed_total + counted_failed))
}

install_packages() {
    ensure_packages "${native_packages[@]}" "${windows_packages[@]}" zip unzip || return 1
    # The end-to-end tests' second pass runs under code page 932.
    if wanted e2e; then ensure_locale ja_JP.UTF-8 UTF-8; fi
}

# native_tests PRESET: builds the preset and runs its tests with CTest.
native_tests() {
    local preset=$1 report="$repo/build/$1-ctest.xml"
    rm -f "$report"
    build_preset "$preset" || return 1
    ctest --preset "$preset" -j "${QUILLET_JOBS:-2}" --output-junit "$report"
    local status=$?
    count_junit "$report"
    return $status
}

# The release, built by tools/release.sh twice from the committed tree: in two folders, the second
# later, with another umask and locale. The two zips must be the same bytes, and hold what a user
# and a vendor need in the form the readme promises.
release_twice() {
    local check=$repo/build/release-check
    local first=$check/first second=$check/second/in/a/deeper/folder
    rm -rf "$check"
    QUILLET_RELEASE_WORK=$first/work QUILLET_DIST=$first/dist bash tools/release.sh || return 1
    sleep 2 # a later second for the second build: a time stamp anywhere would differ
    (umask 077 && LC_ALL=C.UTF-8 QUILLET_RELEASE_WORK=$second/work QUILLET_DIST=$second/dist bash tools/release.sh) ||
        return 1
    local zip name
    zip=$(ls "$first"/dist/Quillet-*.zip) && name=$(basename "$zip") || return 1
    if ! cmp "$zip" "$second/dist/$name"; then
        echo "error: two builds of the same commit differ"
        cmp -l "$first/work/stage/${name%.zip}/Quillet2004.exe" "$second/work/stage/${name%.zip}/Quillet2004.exe" |
            head -n 5
        return 1
    fi
    echo "two builds of $(git rev-parse --short HEAD) in two folders: the same $name, $(sha256sum <"$zip" | cut -c1-16)..."
    check_release "$zip" "$check/unpacked" "$first/work/src/build/windows/app"
}

# check_release ZIP FOLDER MAPS: unpacks ZIP into FOLDER and checks what is in it; MAPS holds the
# linker's maps of the two programs (Quillet2002.map, Quillet2004.map).
check_release() {
    local zip=$1 folder=$2 maps=$3 version top exe lines file texts archive linked wanted
    version=$(basename "$zip" .zip) && version=${version#Quillet-}
    top=Quillet-$version
    mkdir -p "$folder" && unzip -q "$zip" -d "$folder" || return 1
    texts="README-en.txt README-ja.txt LICENSE.txt THIRD-PARTY-NOTICES.txt VENDOR-NOTES-en.txt VENDOR-NOTES-ja.txt"
    local expected="Quillet2002.exe Quillet2004.exe $texts SHA256SUMS.txt"
    [ "$(unzip -Z1 "$zip" | tr '\n' ' ')" = "$(printf "$top/%s " $expected)" ] ||
        { echo "error: the zip holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"; return 1; }
    folder=$folder/$top
    (cd "$folder" && sha256sum --quiet -c SHA256SUMS.txt) || return 1
    [ "$(grep -c . "$folder/SHA256SUMS.txt")" -eq 8 ] || { echo "error: SHA256SUMS.txt does not list 8 files"; return 1; }
    for exe in Quillet2002 Quillet2004; do
        file=$folder/$exe.exe
        # The PE header's link time: the 4 bytes 8 after the "PE" signature, whose offset is at 0x3C.
        [ "$(od -An -tx4 -j $(( $(od -An -tu4 -j 60 -N 4 "$file") + 8 )) -N 4 "$file" | tr -d ' ')" = 00000000 ] ||
            { echo "error: $exe.exe has a link time stamp"; return 1; }
        grep -aq "name=\"Vellmora.Ambrello.Quillet\" version=\"$version.0\"" "$file" ||
            { echo "error: the manifest of $exe.exe does not carry the version $version"; return 1; }
        grep -aq '<gdiScaling xmlns="http://schemas.microsoft.com/SMI/2017/WindowsSettings">true</gdiScaling>' "$file" ||
            { echo "error: the manifest of $exe.exe does not ask for GDI scaling"; return 1; }
        # Every runtime library and object linked into the program is named in the notices.
        [ -f "$maps/$exe.map" ] || { echo "error: no linker map $maps/$exe.map"; return 1; }
        # Archives of which members were taken ("libmingwex.a(...)"), and the objects loaded whole.
        for archive in $( (grep -oE '[A-Za-z0-9_+.-]+\.a\(' "$maps/$exe.map" | tr -d '(' &&
            grep -E '^LOAD .*\.o$' "$maps/$exe.map" | sed 's#.*/##') | grep -v '^libquillet_' | sort -u); do
            grep -qF "$archive" "$folder/THIRD-PARTY-NOTICES.txt" ||
                { echo "error: $exe.exe links $archive, which THIRD-PARTY-NOTICES.txt does not name"; return 1; }
        done
        # The facility subsystem is linked where the edition names it, the FS2002 program, and only there.
        linked=no wanted=no
        grep -q 'libquillet_facility\.a(' "$maps/$exe.map" && linked=yes
        [ $exe = Quillet2002 ] && wanted=yes
        [ $linked = $wanted ] ||
            { echo "error: $exe.exe links the facility subsystem: $linked, its edition names it: $wanted"; return 1; }
    done
    grep -q "Quillet $version" "$folder/THIRD-PARTY-NOTICES.txt" ||
        { echo "error: THIRD-PARTY-NOTICES.txt does not name the version"; return 1; }
    grep -q '^MIT License' "$folder/LICENSE.txt" || { echo "error: LICENSE.txt is not the project's licence"; return 1; }
    for file in README-ja.txt VENDOR-NOTES-ja.txt; do
        [ "$(head -c 3 "$folder/$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
            { echo "error: $file has no UTF-8 byte-order mark"; return 1; }
    done
    for file in README-en.txt LICENSE.txt THIRD-PARTY-NOTICES.txt VENDOR-NOTES-en.txt SHA256SUMS.txt; do
        ! LC_ALL=C grep -q '[^ -~'$'\r'']' "$folder/$file" || { echo "error: $file is not plain ASCII"; return 1; }
    done
    for file in $texts SHA256SUMS.txt; do
        lines=$(grep -c $'[^\r]$\|^$' "$folder/$file")
        [ "$lines" -eq 0 ] || { echo "error: $file has $lines lines without CR LF"; return 1; }
    done
    echo "the release holds in $top/ both programs without time stamps, the texts for Notepad, notices for every"
    echo "runtime library linked and matching checksums"
}

# The folder the Wine part works in, owned by the user who runs it: prefix, programs, fixtures.
e2e_tests() {
    local work="$repo/build/e2e" user status
    if [ "$(id -u)" -eq 0 ]; then
        user=${QUILLET_E2E_USER:-quillet}
        id -u "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user" || return 1
        # The user must reach the work folder; a checkout below a private home cannot be reached.
        mkdir -p "$work" && chown "$user:" "$work"
        if ! runuser -u "$user" -- test -w "$work"; then
            work=/var/tmp/quillet-e2e
            rm -rf "$work" && mkdir -p "$work" && chown "$user:" "$work"
        fi
    fi
    rm -rf "$work/bin" "$work/fixtures" "$work/tools" "$work/report.xml" "$work/report-cp932.xml"
    mkdir -p "$work"
    cp -r build/windows/bin "$work/bin" && cp -r tests/fixtures "$work/fixtures" && mkdir "$work/tools" &&
        cp tools/common.sh tools/e2e-wine.sh "$work/tools/" || return 1
    # The disk-full scenarios' drive F:: a 64 KiB tmpfs, which only root can mount; without it
    # those scenarios are skipped.
    local full="$work/full" mounted=''
    if [ -n "${user:-}" ]; then
        mountpoint -q "$full" && umount "$full"
        mkdir -p "$full" && mount -t tmpfs -o "size=64k,mode=0755,uid=$(id -u "$user"),gid=$(id -g "$user")" \
            tmpfs "$full" 2>/dev/null && mounted=1
    fi
    [ -n "$mounted" ] || echo "note: no 64 KiB tmpfs could be mounted (needs root): the disk-full scenarios are skipped"
    if [ -n "${user:-}" ]; then
        chown -R "$user:" "$work"
        runuser -u "$user" -- env HOME="$work" PATH="$PATH" QUILLET_E2E_FILTER="${QUILLET_E2E_FILTER:-}" \
            QUILLET_E2E_FULL_DRIVE="${mounted:+$full}" bash "$work/tools/e2e-wine.sh" "$work"
    else
        bash "$work/tools/e2e-wine.sh" "$work"
    fi
    status=$?
    [ -z "$mounted" ] || umount "$full"
    count_junit "$work/report.xml" "$work/report-cp932.xml"
    return $status
}

# Which parts to run: all by default, or those named (native, asan, fuzz, release, e2e).
parts=${*:-native asan fuzz release e2e}
for part in $parts; do
    case $part in
    native | asan | fuzz | release | e2e) ;;
    *) die "usage: tools/test.sh [native] [asan] [fuzz] [release] [e2e]" ;;
    esac
done
wanted() { [[ " $parts " == *" $1 "* ]]; }

started=$(date +%s)
step "install missing packages" install_packages
[ $failures -eq 0 ] || die "cannot install the packages the tests need"
wanted native && step "native unit tests" native_tests native
wanted asan && step "native unit tests under ASan + UBSan" native_tests native-asan
wanted fuzz && step "fuzz targets under ASan + UBSan (60 s each)" bash tools/fuzz.sh
wanted release && step "release built twice, compared" release_twice
if wanted e2e; then
    step "Windows build (MinGW-w64, i686)" build_preset windows
    if [ -f build/windows/bin/quillet_e2e.exe ]; then
        step "end-to-end tests under Wine" e2e_tests
    else
        results+=("end-to-end tests under Wine|0|FAILED (no build)|-|-")
        failures=$((failures + 1))
    fi
fi

say "summary ($(( $(date +%s) - started )) s in all)"
printf '%-42s %8s  %-8s %7s %7s\n' step seconds result passed failed
for row in "${results[@]}"; do
    IFS='|' read -r name seconds result passed failed <<<"$row"
    printf '%-42s %8s  %-8s %7s %7s\n' "$name" "$seconds" "$result" "$passed" "$failed"
done
echo
[ $failures -eq 0 ] && echo "All steps passed." || echo "$failures step(s) FAILED."
echo "tests: $passed_total passed, $failed_total failed"
[ $failures -eq 0 ]

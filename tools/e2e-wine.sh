#!/usr/bin/env bash
# The Wine part of tools/test.sh, run by the user who owns WORK (tools/test.sh copies this file
# there): a fresh 32-bit prefix in WORK/prefix, then WORK/bin/quillet_e2e.exe under Xvfb with a
# persistent wineserver, in two passes: every scenario but Cp932/* in the C locale (code page
# 1252), then the Cp932/* scenarios with LANG=ja_JP.UTF-8, from which Wine takes code page 932
# (the same wineserver serves both). Writes WORK/report.xml and WORK/report-cp932.xml.
# QUILLET_E2E_FILTER: a --gtest_filter for both passes. QUILLET_E2E_FULL_DRIVE: a small file
# system to link as drive F: (the disk-full scenarios).
set -uo pipefail
work=$1
source "$work/tools/common.sh"
wine_env "$work/prefix"
export QUILLET_FIXTURES=$(winpath "$work/fixtures")
filter=${QUILLET_E2E_FILTER:-}

# One display for the prefix and the tests; the whole run is bounded so that a hung program
# cannot hold CI.
timeout 1800 xvfb-run "${xvfb_args[@]}" bash -c '
    source "$1/tools/common.sh"
    filter=${2:-*}
    start=$(date +%s)
    make_prefix "$WINEPREFIX" || { echo "error: cannot create the Wine prefix $WINEPREFIX" >&2; exit 1; }
    echo "Wine prefix ready in $(( $(date +%s) - start )) s: $WINEPREFIX"
    # A small drive for the disk-full scenarios, when tools/test.sh could mount one.
    [ -z "$3" ] || ln -s "$3" "$WINEPREFIX/dosdevices/f:"
    wineserver -p
    cd "$1/bin"

    # The first pass leaves the Cp932 scenarios out ("-" starts the negative patterns, once).
    case $filter in *-*) first="$filter:Cp932/*" ;; *) first="$filter-Cp932/*" ;; esac
    LANG=C.UTF-8 LC_ALL=C.UTF-8 wine quillet_e2e.exe --gtest_output="xml:$(winpath "$1/report.xml")" \
        --gtest_filter="$first"
    status=$?

    # The second pass runs the Cp932 scenarios that the filter selects, listed by name.
    cp932=$(LANG=C.UTF-8 LC_ALL=C.UTF-8 wine quillet_e2e.exe --gtest_list_tests --gtest_filter="$filter" |
        tr -d "\r" | awk "/^[^ ]/ { suite = \$1 } /^  / { print suite \$1 }" | grep "^Cp932/" | paste -sd:)
    if [ -n "$cp932" ]; then
        echo "=== the same prefix under code page 932 (LANG=ja_JP.UTF-8)"
        LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QUILLET_E2E_CP932=1 wine quillet_e2e.exe \
            --gtest_output="xml:$(winpath "$1/report-cp932.xml")" --gtest_filter="$cp932" || status=1
    fi
    wineserver -k
    exit $status
' _ "$work" "$filter" "${QUILLET_E2E_FULL_DRIVE:-}"

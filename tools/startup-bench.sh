#!/usr/bin/env bash
# Start-up times and sizes of the two programs under Wine: tools/startup-bench.sh [RUNS]
#
# A benchmark, not a test. Builds what is missing, prepares a Wine prefix of its own in
# build/startup-bench/prefix (the demo folders and registry values of tools/run.sh, English locale,
# unmanaged windows as in the end-to-end tests), and runs tools/win32/StartTime.exe under Xvfb
# with one persistent wineserver: it starts Quillet2002.exe, Quillet2004.exe, PlainMainWindow.exe
# (Quillet2004's main window written directly against Win32: the floor for that window) and
# MinimalWindow.exe (a program that only opens one empty window: the floor that Wine sets) RUNS
# times each (default 10), taking turns, and times each from CreateProcess until a visible window
# answers a message. One warm-up round comes first and is not counted. Prints the median and the spread of each, the median of its time over the
# empty window's in the same round (a ratio that moves far less with the machine's load than the
# times do), and the size of each .exe, then the load average.
# QUILLET_WINDOWS_BUILD names another build folder of the windows preset (default build/windows).
# QUILLET_BENCH_COMPARE names a build folder of the windows preset made from another commit (built
# already): its two programs run in the same rounds, as Quillet2002.<folder name>.exe and
# Quillet2004.<folder name>.exe, for a before-and-after comparison under the same load.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$repo"
runs=${1:-10}

ensure_packages "${windows_packages[@]}"
build=${QUILLET_WINDOWS_BUILD:-build/windows}
say "building the programs, PlainMainWindow.exe, MinimalWindow.exe and StartTime.exe in $build"
build_preset windows "$build" Quillet2002 Quillet2004 tool_PlainMainWindow tool_MinimalWindow tool_StartTime

work=$repo/build/startup-bench
rm -rf "$work"
mkdir -p "$work/programs"
names=()
if [ -n "${QUILLET_BENCH_COMPARE:-}" ]; then
    label=$(basename "$QUILLET_BENCH_COMPARE")
    for year in 2002 2004; do
        cp "$QUILLET_BENCH_COMPARE/bin/Quillet$year.exe" "$work/programs/Quillet$year.$label.exe" || exit 1
        names+=("Quillet$year.$label.exe")
    done
fi
cp "$build/bin/Quillet2002.exe" "$build/bin/Quillet2004.exe" "$build/bin/tools/PlainMainWindow.exe" \
    "$build/bin/tools/MinimalWindow.exe" "$work/programs/"
# The empty window last: StartTime.exe takes the last program as the reference of each round.
names+=(Quillet2002.exe Quillet2004.exe PlainMainWindow.exe MinimalWindow.exe)
wine_env "$work/prefix"
say "making the prefix and timing $runs starts of each program under Xvfb"
timeout 900 xvfb-run "${xvfb_args[@]}" bash -c '
    set -e
    source "$1/tools/common.sh"
    make_prefix "$WINEPREFIX"
    demo_machine
    set_locale en
    package=$(c_path "$demo_package")
    cp "$3"/programs/*.exe "$package/"
    wineserver -w && wineserver -p
    programs=()
    for exe in "${@:5}"; do programs+=("$demo_package\\$exe"); done
    wine "$2/bin/tools/StartTime.exe" 1 "$(winpath "$3/warm-up.txt")" "${programs[@]}"
    wine "$2/bin/tools/StartTime.exe" "$4" "$(winpath "$3/report.txt")" "${programs[@]}"
    wineserver -k
' _ "$repo" "$repo/$build" "$work" "$runs" "${names[@]}"

say "start-up under Wine ($runs starts each) and sizes"
printf '| program | median | fastest | slowest | × empty window | size |\n|---|---|---|---|---|---|\n'
while read -r name median fastest slowest ratio samples; do
    file=$work/programs/$name
    printf '| `%s` | %s ms | %s ms | %s ms | %s | %s KiB |\n' "$name" "$median" "$fastest" "$slowest" "$ratio" \
        "$(( ($(stat -c %s "$file") + 512) / 1024 ))"
    echo "$name: $samples" >>"$work/samples.txt"
done <"$work/report.txt"
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "every sample (ms, in order): $work/samples.txt"
cat "$work/samples.txt"

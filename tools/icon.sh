#!/usr/bin/env bash
# Redraws the programs' icon, res/Quillet.ico, from its description in tools/icon.py: 16, 20, 24,
# 32 and 48 pixels as bitmaps, 256 as a PNG. The same bytes on every machine. About two minutes.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$repo"

ensure_packages python3
python3 tools/icon.py res/Quillet.ico
echo "res/Quillet.ico: $(stat -c %s res/Quillet.ico) bytes"

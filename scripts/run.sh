#!/usr/bin/env bash
# Installs what is missing, builds Tevra and starts it. Arguments go to tevra.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tevra
exec build/tevra "$@"

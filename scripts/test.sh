#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a normal build (gcc) and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), in which the fuzz targets also run for a
# bounded time. Any failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
df -h . | tail -n 1 | awk '{print "== disk: " $4 " free of " $2}'
fuzz_seconds=${TEVRA_FUZZ_SECONDS:-20}
# A fixed seed makes a run's mutations the same each time, so what a run
# finds is found again by the next one (TEVRA_FUZZ_SEED=0 asks for a random seed).

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVRA_WERROR=ON -DTEVRA_SHARED_CORE=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== layer check"
python3 scripts/checklayers.py

echo "== sanitizer build"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTEVRA_SANITIZE=ON -DTEVRA_FUZZ=ON -DTEVRA_WERROR=ON -DTEVRA_SHARED_CORE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzing (${fuzz_seconds} s each)"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen TZ=UTC LANG=C.UTF-8
fuzzhome=$(mktemp -d)
export HOME=$fuzzhome XDG_CONFIG_HOME=$fuzzhome/.config
for fuzzer in build-asan/tests/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer"); name=${name#fuzz_}
  corpus=build-asan/fuzz-corpus/$name
  mkdir -p "$corpus" build-asan/fuzz-artifacts/$name
  [ -d tests/fuzz/corpus/$name ] && cp -r tests/fuzz/corpus/$name/. "$corpus"/
  seeds=("$corpus")
  [ -d tests/fuzz/regressions/$name ] && seeds+=(tests/fuzz/regressions/$name)
  echo "-- $name"
  "$fuzzer" -seed="${TEVRA_FUZZ_SEED:-1}" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-asan/fuzz-artifacts/$name/ "${seeds[@]}" 2>&1 | tail -n 3
done
rm -rf "$fuzzhome"
echo "all tests passed"

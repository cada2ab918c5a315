#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test on Qt's offscreen platform.
# Then, in build folders of their own: the whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (LeakSanitizer on), and the fuzz targets, each for a bounded time
# (RV318_FUZZ_SECONDS, default 30) after its kept failures. `./test.sh --quick` stops after the
# normal tests.
set -euo pipefail
cd "$(dirname "$0")"
quick=0
for arg in "$@"; do
  case $arg in
    --quick) quick=1 ;;
    *) echo "usage: ./test.sh [--quick]" >&2; exit 64 ;;
  esac
done
./scripts/install-deps.sh
jobs=$(nproc)
stage() { printf '\n== %s (%d s so far)\n' "$1" "$SECONDS"; }

stage "build and tests"
build=${RV318_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRV318_BUILD_TESTS=ON -DRV318_BUILD_BENCH=ON -DRV318_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"
# The three programs once more as a release build (-O3), in a folder of their own: a warning
# that only the optimiser raises, or a release-only build fault, stops the run here.
cmake -S . -B "$build-release" -DCMAKE_BUILD_TYPE=Release -DRV318_BUILD_TESTS=OFF -DRV318_BUILD_BENCH=OFF -DRV318_WERROR=ON >/dev/null
cmake --build "$build-release" -j"$jobs" --target rv318-configurator rv318 Ethernet_Update
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs"
[ "$quick" = 1 ] && exit 0

# Clang when present (it also builds the fuzz targets), else GCC; both have both sanitizers.
if command -v clang++ >/dev/null; then
  san_cc=clang san_cxx=clang++ debug=-gline-tables-only
else
  san_cc=gcc san_cxx=g++ debug=-g1
fi
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

stage "tests under ASan + UBSan + LeakSanitizer ($san_cxx)"
CC=$san_cc CXX=$san_cxx cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="-O1 $debug $sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DRV318_BUILD_TESTS=ON -DRV318_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs"

# The fuzz targets need clang's libFuzzer.
if ! command -v clang++ >/dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null; then
  stage "fuzzing skipped: no clang with libFuzzer"
  exit 0
fi
stage "fuzz targets"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRV318_BUILD_FUZZ=ON \
  -DRV318_BUILD_TESTS=OFF -DRV318_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_all -j"$jobs"
./fuzz/run.sh build-fuzz
stage "all stages passed"

#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build folder: first every kept failure of a target
# (fuzz/regressions/<target>/*, each file once), then a bounded fuzzing session from its seeds
# (fuzz/corpus/<target>). Fails on a crash, a sanitizer report, a leak, an input slower than
# the time-out or memory past the limit; the failing input is kept in BUILD_DIR/fuzz-out/<target>/.
#
#   fuzz/run.sh BUILD_DIR [TARGET...]       all targets of BUILD_DIR/fuzz-bin when none is named
#   RV318_FUZZ_SECONDS   fuzzing time per target (default 30; 0 runs the kept failures and seeds only)
#   RV318_FUZZ_TIMEOUT   seconds one input may take (default 10)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [TARGET...]}" && pwd)
shift
seconds=${RV318_FUZZ_SECONDS:-30}
timeout=${RV318_FUZZ_TIMEOUT:-10}
limits=(-timeout="$timeout" -rss_limit_mb=2048 -malloc_limit_mb=2048)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The targets' scratch folders, in memory when the machine has /dev/shm; gone at the end even
# when a target crashed.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
export RV318_FUZZ_SCRATCH
RV318_FUZZ_SCRATCH=$(mktemp -d "$shm/rv318-fuzz-run.XXXXXX")
trap 'rm -rf "$RV318_FUZZ_SCRATCH"' EXIT

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/fuzz-bin/fuzz_*; do
    [ -x "$bin" ] && targets+=("$(basename "$bin")")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz-bin" >&2; exit 1; }

dictionary() {
  case "$1" in
    fuzz_lang) echo "$here/lang.dict" ;;
    fuzz_bank) ;;
    fuzz_ede*) echo "$here/ede.dict" ;;
    *) echo "$here/xml.dict" ;;
  esac
}

failed=()
for t in "${targets[@]}"; do
  bin=$build/fuzz-bin/$t
  out=$build/fuzz-out/$t
  rm -rf "$out"
  mkdir -p "$out/corpus" "$out/artifacts"

  # The kept failures, one process each so that every one is reported.
  for input in "$here/regressions/$t"/*; do
    [ -f "$input" ] || continue
    name=$(basename "$input")
    if "$bin" "${limits[@]}" -artifact_prefix="$out/artifacts/" "$input" >"$out/regression-$name.log" 2>&1; then
      echo "fuzz $t: kept input $name passes"
    else
      echo "FUZZ $t: kept input $name FAILS:"
      grep -m3 -E 'ERROR|SUMMARY|check failed|runtime error' "$out/regression-$name.log" | sed 's/^/    /'
      failed+=("$t/$name")
    fi
  done

  # The fuzzing session: new inputs go to the build folder, never into the seeds.
  dict=$(dictionary "$t")
  args=("${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/artifacts/")
  [ -n "$dict" ] && args+=(-dict="$dict")
  [ "$seconds" = 0 ] && args+=(-runs=0)
  start=$SECONDS
  if "$bin" "${args[@]}" "$out/corpus" "$here/corpus/$t" >"$out/fuzz.log" 2>&1; then
    echo "fuzz $t: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$out/fuzz.log" | grep -o '[0-9]*$') inputs in $((SECONDS - start)) s, no fault"
  else
    echo "FUZZ $t: FAULT after $((SECONDS - start)) s (log: $out/fuzz.log):"
    grep -m4 -E 'ERROR|SUMMARY|check failed|runtime error|Test unit written' "$out/fuzz.log" | sed 's/^/    /'
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: ${#targets[@]} target(s), no fault"

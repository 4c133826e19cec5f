#!/bin/sh
# Builds the fuzz targets and runs each for SECONDS (default 60):
#   run.sh [--build-only] [SECONDS] [TARGET...]
#                                    targets: archive level utf8 path verify
# Each run works in a temporary folder with a scratch copy of its seed
# corpus, so the tree is left as it was; a crashing input is kept under
# OUT/artifacts/. The scratch folder lives in /dev/shm when it can: the
# archive targets write every input to a file, and on disk that costs them
# nine tenths of their speed. The game's built archives (FUZZ_DATA, default
# build/game/data) are first run whole through the archive and verify
# targets, then join their seeds, cut to MAX_ARCHIVE_LEN bytes: mutating a
# 1.5 MB font archive costs a hundredfold in speed and reaches no code that
# its index and first entries do not. Every campaign level under data/levels
# joins the level seeds.
# Exits non-zero when any target finds a fault.
set -eu

case "${1:-}" in
-h | --help)
    echo "usage: tools/fuzz/run.sh [--build-only] [SECONDS] [TARGET...]"
    echo
    echo "Builds the fuzz targets (into FUZZ_OUT, default build-fuzz) and runs each"
    echo "for SECONDS (default 60); --build-only stops after the build. Targets:"
    echo "archive level utf8 path verify (all by default). Exits non-zero when any"
    echo "target finds a fault."
    exit 0
    ;;
esac

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_ONLY=""
if [ "${1:-}" = "--build-only" ]; then
    BUILD_ONLY=1
    shift
fi
SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-"archive level utf8 path verify"}
OUT=${FUZZ_OUT:-"$ROOT/build-fuzz"}
DATA=${FUZZ_DATA:-"$ROOT/build/game/data"}
MAX_ARCHIVE_LEN=16384

# The fuzz build is a build of the project's own CMake files with clang and
# IRONMOAT_FUZZ, of the fuzz targets only.
CXX=${FUZZ_CXX:-clang++-14}
command -v "$CXX" >/dev/null 2>&1 || CXX=clang++
CC=$(echo "$CXX" | sed 's/clang++/clang/')
mkdir -p "$OUT"
if [ ! -f "$OUT/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$OUT" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_C_COMPILER="$CC" \
        -DCMAKE_BUILD_TYPE=Debug -DIRONMOAT_FUZZ=ON -DIRONMOAT_BUILD_TESTS=OFF \
        -DIRONMOAT_WERROR="${FUZZ_WERROR:-ON}" >"$OUT/configure.log" 2>&1 ||
        { cat "$OUT/configure.log"; exit 1; }
fi
cmake --build "$OUT" -j "${JOBS:-2}" --target fuzz_targets
[ -n "$BUILD_ONLY" ] && exit 0

SCRATCH=${FUZZ_TMP:-}
if [ -z "$SCRATCH" ]; then
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then SCRATCH=/dev/shm; else SCRATCH=${TMPDIR:-/tmp}; fi
fi
WORK=$(mktemp -d "$SCRATCH/ironmoat-fuzz-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# One target: its seeds, the whole built archives first where they apply,
# then SECONDS_EACH of fuzzing. What it reports goes to WORK/NAME/report, its
# executions to WORK/NAME/runs; a fault leaves WORK/NAME/failed, and a run
# that gets to its end WORK/NAME/finished (a step that fails stops it).
fuzz_one() {
    name=$1
    mkdir -p "$WORK/$name/corpus" "$OUT/artifacts/$name"
    cp "$ROOT/tools/fuzz/corpus/$name/"* "$WORK/$name/corpus/"
    limit=""
    case $name in
    archive | verify)
        limit="-max_len=$MAX_ARCHIVE_LEN"
        mkdir -p "$WORK/$name/whole"
        for dat in "$DATA"/*.dat; do
            [ -f "$dat" ] && cp "$dat" "$WORK/$name/whole/built-$(basename "$dat")"
        done
        if [ -n "$(ls "$WORK/$name/whole")" ]; then
            echo "== fuzz_$name on the built archives, whole"
            if ! (cd "$WORK/$name" && TMPDIR="$WORK/$name" \
                ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                "$OUT/fuzz_$name" -artifact_prefix="$OUT/artifacts/$name/" whole/* \
                    >"$WORK/$name/whole.log" 2>&1); then
                tail -n 60 "$WORK/$name/whole.log"
                echo "fuzz_$name FAILED on a built archive"
                : >"$WORK/$name/failed"
            fi
            cp "$WORK/$name/whole/"* "$WORK/$name/corpus/"
        fi
        ;;
    level)
        cp "$ROOT/data/levels/"*.mtc "$WORK/$name/corpus/" 2>/dev/null || true
        ;;
    esac
    echo "== fuzz_$name for ${SECONDS_EACH}s ($(ls "$WORK/$name/corpus" | wc -l) seeds)"
    if (cd "$WORK/$name" && TMPDIR="$WORK/$name" \
        ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$OUT/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$name/" $limit \
            corpus >"$WORK/$name/log" 2>&1); then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$WORK/$name/log")
        echo "fuzz_$name: ${runs:-?} executions, no fault"
        echo "${runs:-0}" >"$WORK/$name/runs"
    else
        tail -n 60 "$WORK/$name/log"
        echo "fuzz_$name FAILED; the input is under $OUT/artifacts/$name/"
        : >"$WORK/$name/failed"
    fi
    : >"$WORK/$name/finished"
}

# JOBS targets at a time (each fuzzer uses one core), their reports shown in
# the order the targets were given.
running=""
report() {
    for name in $running; do
        cat "$WORK/$name/report"
    done
    running=""
}
for name in $TARGETS; do
    mkdir -p "$WORK/$name"
    fuzz_one "$name" >"$WORK/$name/report" 2>&1 &
    running="$running $name"
    if [ "$(echo $running | wc -w)" -ge "${JOBS:-2}" ]; then
        wait
        report
    fi
done
wait
report

total=0
failed=""
for name in $TARGETS; do
    [ -f "$WORK/$name/runs" ] && total=$((total + $(cat "$WORK/$name/runs")))
    if [ -f "$WORK/$name/failed" ]; then
        failed="$failed $name"
    elif [ ! -f "$WORK/$name/finished" ]; then
        echo "fuzz_$name did not get to its end (see the lines above)"
        failed="$failed $name"
    fi
done

echo "executions in total: $total"
if [ -n "$failed" ]; then
    echo "fuzzing found faults in:$failed"
    exit 1
fi
echo "fuzzing found no faults"

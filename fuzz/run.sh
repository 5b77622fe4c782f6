#!/usr/bin/env bash
# Runs one libFuzzer target for a while: fuzz/run.sh TARGET SECONDS [libFuzzer options...]
#
# Builds the target with clang, AddressSanitizer and coverage for the whole game in build/fuzz,
# starts from the seeds in fuzz/corpus/TARGET and keeps what it learns in build/fuzz/corpus/TARGET
# (the seeds in the repository stay as they are). A crash is written to build/fuzz/artifacts/
# and makes the script fail; add the crashing input to fuzz/corpus/TARGET once it is fixed, so
# the replay test keeps checking it.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/fuzz"
seeds="$root/fuzz/corpus/$target"
corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
    -DLANECHASE_FUZZ=ON \
    -DLANECHASE_BUILD_TESTS=OFF \
    -DLANECHASE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "$target"

mkdir -p "$corpus" "$artifacts"
# New inputs go to the first folder only.
exec "$build/fuzz/$target" "$corpus" "$seeds" \
    -max_total_time="$seconds" -artifact_prefix="$artifacts/" "$@"

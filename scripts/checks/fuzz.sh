#!/usr/bin/env bash
# Fuzzes the form-file readers for a short while: builds the libFuzzer targets with clang (in a build
# directory of their own) and runs each one, seeded with the real form files of the corpus. A crash,
# a sanitizer report, a leak, a timeout or a failed round trip fails the check; the input that caused
# it is kept under build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${VEMLA_FUZZ_SECONDS:-25}
build=build-fuzz
corpus=../shared/corpus/forms

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMLA_BUILD_FUZZ=ON \
  -DVEMLA_BUILD_TESTS=OFF -DVEMLA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target FormTextFuzz FormBinaryFuzz

# Seeds are copies in a temporary folder: the fuzzer adds to its corpus folder, and the shared corpus
# must stay as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/text-seeds" "$work/binary-seeds" "$work/text" "$work/binary" "$build/artifacts"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  if [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' ')" = "54504630" ] || [ "$(head -c 3 "$f" | od -An -tx1 | tr -d ' ')" = "ff0a00" ]; then
    cp "$f" "$work/binary-seeds/$n.bin"
  else
    cp "$f" "$work/text-seeds/$n.txt"
    # the text forms, converted, widen the binary seeds (with the normal build's tool, when there is one)
    if [ -x build/bin/formconv ]; then
      build/bin/formconv --to-binary "$f" -o "$work/binary-seeds/$n.bin" 2>/dev/null || true
    fi
  fi
done < <(find "$corpus" -type f ! -name "*.tsv" ! -name "*.md" -print0)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run() {
  local target=$1 corpusDir=$2 seeds=$3
  echo "fuzz: $target for ${seconds}s ($(ls "$seeds" | wc -l) seeds)"
  "$build/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$corpusDir" "$seeds" 2>"$work/$target.log" || {
    tail -n 60 "$work/$target.log"
    echo "fuzz: $target failed; the input is in $build/artifacts/"
    exit 1
  }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$target.log" | sed "s/^/fuzz: $target /"
}
run FormTextFuzz "$work/text" "$work/text-seeds"
run FormBinaryFuzz "$work/binary" "$work/binary-seeds"

#!/usr/bin/env bash
# Fuzzes the form-file readers, the component reader and the resource-file reader for a short while:
# builds the libFuzzer targets with clang (in a build directory of their own, the whole tree with the
# fuzzer's coverage instrumentation and the sanitizers) and runs them two at a time, each seeded with
# the real form files of the corpus. A crash, a sanitizer report, a leak, a timeout or a failed round
# trip fails the check; the input that caused it is kept under build-fuzz/artifacts/.
#
# VEMLA_FUZZ_SECONDS sets the run of each target (default 10 s: four targets, two at a time, about
# 20 s of fuzzing, some 35 s in all with the seeds and the corpus loading).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${VEMLA_FUZZ_SECONDS:-10}
build=build-fuzz
corpus=../shared/corpus/forms

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMLA_BUILD_FUZZ=ON \
  -DVEMLA_BUILD_TESTS=OFF -DVEMLA_BUILD_BENCH=OFF -DVEMLA_WITH_QT=OFF -DVEMLA_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" -j 4 --target FormTextFuzz FormBinaryFuzz ComponentReadFuzz ResFileFuzz mkres formconv

# Seeds are copies in a temporary folder: the fuzzer adds to its corpus folder, and the shared corpus
# must stay as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for d in text-seeds binary-seeds component-seeds res-seeds text binary component res; do mkdir -p "$work/$d"; done
mkdir -p "$build/artifacts"
# The seeds are made with the normal build's tools when there are some (the test command builds them
# first): the sanitized ones of the fuzz build start several times slower.
tools=build/bin
[ -x "$tools/formconv" ] && [ -x "$tools/mkres" ] || tools="$build/bin"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  cp "$f" "$work/component-seeds/$n"
  if [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' ')" = "54504630" ] || [ "$(head -c 3 "$f" | od -An -tx1 | tr -d ' ')" = "ff0a00" ]; then
    cp "$f" "$work/binary-seeds/$n.bin"
  else
    cp "$f" "$work/text-seeds/$n.txt"
    # the text forms, converted, widen the binary seeds
    "$tools/formconv" --to-binary "$f" -o "$work/binary-seeds/$n.bin" 2>/dev/null || true
  fi
  # a resource file with the form as its RCDATA, as a module carries it
  if "$tools/formconv" --to-binary --bare "$f" -o "$work/form.bin" 2>/dev/null; then
    "$tools/mkres" --module Seed --res "$work/res-seeds/$n.res" --cpp "$work/seed.cpp" \
      --rcdata "FORM=$work/form.bin" >/dev/null 2>&1 || true
  fi
done < <(find "$corpus" -type f ! -name "*.tsv" ! -name "*.md" -print0)
# and the forms of this project, whose classes are all registered
cp examples/tour.form design/*.form tests/platform/forms/*.form "$work/component-seeds/"
# the package's own resources: pictures, icons, the version block and the package record
if [ -f "$build/package/VemlaControls.res" ]; then cp "$build/package/VemlaControls.res" "$work/res-seeds/"; fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run() {
  local target=$1 corpusDir=$2 seeds=$3
  "$build/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$corpusDir" "$seeds" >"$work/$target.log" 2>&1 || {
    tail -n 60 "$work/$target.log"
    echo "fuzz: $target failed; the input is in $build/artifacts/"
    return 1
  }
  echo "fuzz: $target for ${seconds}s ($(ls "$seeds" | wc -l) seeds)"
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb|cov: " "$work/$target.log" | tail -n 3 | sed "s/^/fuzz: $target /"
}
# two at a time, each pair in parallel
status=0
run FormTextFuzz "$work/text" "$work/text-seeds" & a=$!
run FormBinaryFuzz "$work/binary" "$work/binary-seeds" & b=$!
wait $a || status=1
wait $b || status=1
run ComponentReadFuzz "$work/component" "$work/component-seeds" & a=$!
run ResFileFuzz "$work/res" "$work/res-seeds" & b=$!
wait $a || status=1
wait $b || status=1
exit $status

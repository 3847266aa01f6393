#!/usr/bin/env bash
# Builds and runs every test: a normal build, then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run), then with clang, then the checks of
# scripts/checks (a short run of each fuzz target, the installed and the Debian package, the module's
# resources). Warnings are errors in every build (VEMLA_WERROR).
#
# Each stage keeps its output in a log and shows it only when it fails, in full; the run ends with one
# line per stage and a last line saying whether all passed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || { echo "test: scripts/setup.sh failed"; exit 1; }
jobs=$(nproc)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

results=()
failed=()
pass() { results+=("$1: passed${2:+, $2}"); }
fail() {
  results+=("$1: FAILED${2:+, $2}")
  failed+=("$1")
}
seconds() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# The output of a failed step in full, but for the build tool's progress lines and the status lines of
# the tests that started and passed; the dots that pad the test names are cut short.
show_failure() {
  grep -Ev '^\[[0-9]+/[0-9]+\] |^ +Start +[0-9]+: | Passed +[0-9.]+ sec$' "$1" | sed -E 's/ \.{3,}/ ../'
}

# build_and_test STAGE DIR [cmake options...]: configures, builds, runs ctest; environment from the caller.
# Returns 2 when the build failed, 1 when tests failed.
build_and_test() {
  local stage=$1 dir=$2
  shift 2
  local log="$logs/$dir.log" start=$SECONDS
  echo "== $stage"
  if ! { cmake -S . -B "$dir" -G Ninja -DVEMLA_WERROR=ON "$@" && cmake --build "$dir" -j "$jobs"; } >"$log" 2>&1; then
    show_failure "$log"
    fail "$stage" "the build failed"
    return 2
  fi
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" >"$log" 2>&1
  local status=$?
  local line total failures
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  failures=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  total=${total:-0} failures=${failures:-0}
  local counts="$((total - failures))/$total tests passed ($(seconds $((SECONDS - start))))"
  if [ "$status" -ne 0 ] || [ -z "$line" ]; then
    show_failure "$log"
    if [ -n "$line" ]; then fail "$stage" "$counts"; else fail "$stage" "ctest ran no tests"; fi
    return 1
  fi
  pass "$stage" "$counts"
}

build_and_test "normal build" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
normal_built=$([ $? -ne 2 ] && echo 1 || echo 0)

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test "AddressSanitizer + UndefinedBehaviorSanitizer build" build-asan \
  -DCMAKE_BUILD_TYPE=Debug -DVEMLA_SANITIZE=ON -DVEMLA_BUILD_BENCH=OFF

CXX=clang++ build_and_test "clang build" build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMLA_BUILD_BENCH=OFF

# Further checks, one script each; they use the normal build (and run also when some of its tests failed). The last line of a check's output, shown
# when it passes, says what it saw.
for check in scripts/checks/*.sh; do
  [ -f "$check" ] || continue
  name=$(basename "$check" .sh)
  if [ "$normal_built" -ne 1 ]; then
    fail "$name" "not run: the normal build failed"
    continue
  fi
  echo "== $name"
  log="$logs/check-$name.log" start=$SECONDS
  if bash "$check" >"$log" 2>&1; then
    tail -n 1 "$log"
    results+=("$name: passed ($(seconds $((SECONDS - start))))")
  else
    show_failure "$log"
    fail "$name" "see its output above"
  fi
done

echo
echo "== summary"
printf '%s\n' "${results[@]}"
if [ ${#failed[@]} -eq 0 ]; then
  echo "test: all ${#results[@]} stages passed"
else
  echo "test: ${#failed[@]} of ${#results[@]} stages failed: $(
    IFS=,
    echo "${failed[*]}" | sed 's/,/, /g'
  )"
  exit 1
fi

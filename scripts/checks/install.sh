#!/usr/bin/env bash
# The package as another project uses it. Every program runs with an empty environment (no
# LD_LIBRARY_PATH): the run paths alone must find the libraries.
#
#   1. the normal build installed into a scratch prefix; every installed header compiles;
#   2. examples/consumer and examples/form-reader (which names no symbol of the package and links
#      "--as-needed"), configured with CMake's default generator, built and run;
#   3. the getting-started programs built and run, and each code block of docs/getting-started.md
#      found as written in the file it names;
#   4. the form reader built with a plain g++ line from vemla.pc;
#   5. the Debian package (cpack -G DEB) unpacked with dpkg-deb -x, its dependencies declared, and the
#      consumer built against the unpacked tree and run.
#
#   scripts/checks/install.sh [BUILD]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || { echo "install: $build is not a configured build; build first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/xdg"
# The programs' environment: nothing but a search path, the offscreen Qt platform and Qt's runtime dir.
run() { env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg" "$@"; }
fail() {
  echo "install: FAIL: $*"
  exit 1
}

# ---- 1. install -----------------------------------------------------------------------------------------
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
empty=$(find "$prefix" -type d -empty)
[ -z "$empty" ] || fail "empty folders installed: $empty"
for f in lib/cmake/VemlaControls/VemlaControlsConfig.cmake lib/pkgconfig/vemla.pc lib/VemlaControls.res \
  include/vemla/vcl/Classes.h include/vemla/controls/VemlaEdit.h include/vemla/headless/HeadlessWidgetSet.h \
  bin/formconv share/doc/VemlaControls/LICENSE; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# Each header on its own, as a user's first include of it (the Qt widgetset's below, with Qt's flags).
(cd "$prefix/include/vemla" && ls -- */*.h) | grep -v '^qt/' |
  xargs -P "$(nproc)" -I{} sh -c 'echo "#include <{}>" | g++ -std=c++20 -fsyntax-only -I"$0" -x c++ - ||
    { echo "install: the installed header {} does not compile alone"; exit 1; }' "$prefix/include/vemla" ||
  fail "installed headers do not compile alone"
if [ -d "$prefix/include/vemla/qt" ]; then
  printf '#include <qt/%s>\n' $(cd "$prefix/include/vemla/qt" && ls) >"$work/qt-headers.cpp"
  # shellcheck disable=SC2046
  g++ -std=c++20 -fPIC -fsyntax-only -I"$prefix/include/vemla" $(pkg-config --cflags Qt6Widgets) \
    "$work/qt-headers.cpp" || fail "the installed Qt widgetset headers do not compile"
fi

# ---- 2. the consumer and the form reader, default generator -----------------------------------------------
for example in consumer form-reader; do
  cmake -S "examples/$example" -B "$work/$example" -DCMAKE_PREFIX_PATH="$prefix" >"$work/$example.log" 2>&1 ||
    { cat "$work/$example.log"; fail "examples/$example does not configure"; }
  cmake --build "$work/$example" >>"$work/$example.log" 2>&1 || { cat "$work/$example.log"; fail "examples/$example does not build"; }
done
run "$work/consumer/vemla-consumer" || fail "the consumer did not run against the installed tree"
run "$work/form-reader/vemla-form-reader" || fail "the form reader did not find the package's classes"

# ---- 3. getting started --------------------------------------------------------------------------------------
gs="$work/getting-started"
cmake -S examples/getting-started -B "$gs" -DCMAKE_PREFIX_PATH="$prefix" >"$gs.log" 2>&1 &&
  cmake --build "$gs" -j "$(nproc)" >>"$gs.log" 2>&1 || { cat "$gs.log"; fail "examples/getting-started does not build"; }
run "$gs/bind-in-code" || fail "bind-in-code"
run "$gs/thermostat-test" --gtest_brief=1 || fail "thermostat-test"
run "$gs/show-thermostat" "$work/thermostat.png" || fail "show-thermostat"
[ -s "$work/thermostat.png" ] || fail "show-thermostat rendered no picture"
# A code block of the guide that follows a line naming a file (`examples/getting-started/NAME`) must
# stand in that file as written: its lines in one run, or in several runs in order where the block
# leaves lines out with "...". A C++ block must name its file; shell blocks are commands to type.
awk -v out="$work/snippet" '
  /^```/ && !inside { inside = 1; n++; snip = out "." n; printf "" > snip
                      print ($0 ~ /^```sh/ ? "" : file) > (snip ".file")
                      if ($0 ~ /^```cpp/ && file == "") { print "line " NR ": a C++ block that names no file"; bad = 1 }
                      next }
  /^```/ && inside { inside = 0; close(snip); next }
  inside { print >> snip; next }
  /`examples\/getting-started\/[^`]+`/ { match($0, /`examples\/getting-started\/[^`]+`/); file = substr($0, RSTART + 1, RLENGTH - 2) }
  END { exit bad }
' docs/getting-started.md || fail "docs/getting-started.md has a C++ block that names no file"
blocks=0
for snip in "$work"/snippet.*; do
  case "$snip" in *.file) continue ;; esac
  file=$(cat "$snip.file")
  [ -n "$file" ] || continue # commands to type, not a part of a file
  [ -f "$file" ] || fail "docs/getting-started.md names $file, which does not exist"
  awk 'BEGIN { runs = 0; m = 0 }
       NR == FNR { if ($0 ~ /^[[:space:]]*\.\.\.[[:space:]]*$/) runs++; else { want[runs, len[runs]++] = $0 }; next }
       { line[m++] = $0 }
       END {
         at = 0
         for (r = 0; r <= runs; r++) {
           found = 0
           for (s = at; s + len[r] <= m && !found; s++) {
             for (i = 0; i < len[r] && line[s + i] == want[r, i]; i++);
             if (i == len[r]) { found = 1; at = s + len[r] }
           }
           if (!found) exit 1
         }
       }' "$snip" "$file" || fail "a code block of docs/getting-started.md is not in $file as written"
  blocks=$((blocks + 1))
done
[ "$blocks" -gt 0 ] || fail "docs/getting-started.md shows no code of the examples"

# ---- 4. pkg-config and a plain g++ line ---------------------------------------------------------------------
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046
g++ -std=c++20 -Wl,--as-needed -DFORM_FILE="\"$PWD/examples/form-reader/bound.form\"" examples/form-reader/main.cpp \
  $(pkg-config --cflags --libs vemla) -Wl,-rpath,"$(pkg-config --variable=libdir vemla)" -o "$work/form-reader-pc" ||
  fail "the form reader does not build with pkg-config"
run "$work/form-reader-pc" || fail "the form reader built with pkg-config did not find the package's classes"
[ -f "$(pkg-config --variable=module vemla)" ] || fail "vemla.pc names a module file that does not exist"
unset PKG_CONFIG_PATH

# ---- 5. the Debian package ---------------------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/deb/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libstdc++6 libqt6widgets6; do
  grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed (Depends: $depends)"
done
root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/formconv usr/bin/vemla-demo usr/include/vemla/controls/VemlaEdit.h usr/lib/pkgconfig/vemla.pc \
  usr/lib/cmake/VemlaControls/VemlaControlsConfig.cmake usr/lib/VemlaControls.res; do
  [ -e "$root/$f" ] || fail "the package holds no $f"
done
run "$root/usr/bin/formconv" --check examples/tour.form >/dev/null || fail "the packaged formconv did not run"
cmake -S examples/consumer -B "$work/consumer-deb" -DCMAKE_PREFIX_PATH="$root/usr" >"$work/consumer-deb.log" 2>&1 &&
  cmake --build "$work/consumer-deb" >>"$work/consumer-deb.log" 2>&1 ||
  { cat "$work/consumer-deb.log"; fail "the consumer does not build against the unpacked package"; }
run "$work/consumer-deb/vemla-consumer" || fail "the consumer did not run against the unpacked package"

echo "install: the installed tree, vemla.pc and $(basename "$deb") work with no environment ($blocks guide blocks)"

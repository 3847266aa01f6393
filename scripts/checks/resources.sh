#!/usr/bin/env bash
# Reads the package's resource file with tools that share no code with ours: windres (binutils) turns
# it back into a resource script, whose version block, description and languages are compared with
# the package's identity; every palette bitmap is cut out of that script, given a file header here and
# shown to `file` and ImageMagick, which must see a 24 x 24 bitmap in 16 colours whose pixels are those
# of its artwork source in package/bitmaps.
#
#   scripts/checks/resources.sh [path/to/VemlaControls.res]   (default: build/package/VemlaControls.res)
set -euo pipefail
cd "$(dirname "$0")/../.."

res=${1:-build/package/VemlaControls.res}
windres=x86_64-w64-mingw32-windres
for tool in "$windres" file identify convert; do
  command -v "$tool" >/dev/null || { echo "resources: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
[ -f "$res" ] || { echo "resources: $res does not exist; build first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "resources: FAIL: $*"; failures=$((failures + 1)); }

"$windres" -i "$res" -o "$work/out.rc"
rc="$work/out.rc"

# ---- version block and description: the lines windres writes for them --------------------------------
expect_line() {
  grep -qxF -- "$1" "$rc" || fail "windres shows no line '$1'"
}
expect_line ' FILEVERSION 2, 0, 0, 0'
expect_line ' PRODUCTVERSION 2, 0, 0, 0'
expect_line ' FILEOS 0x4'
expect_line ' FILETYPE 0x1'
grep -q '^ FILEFLAGS ' "$rc" && fail "the version block has file flags"
grep -q '^ FILESUBTYPE ' "$rc" && fail "the version block has a file subtype"
expect_line '    BLOCK "040904E4"'
expect_line '    VALUE "Translation", 0x409, 1252'
expect_line '  L"Workbench Zarnok Vemla Controls\000"'

# The string table, in its order.
grep -E '^      VALUE ' "$rc" >"$work/strings.txt" || true
cat >"$work/strings.expected" <<'EOF'
      VALUE "CompanyName", "Zarnok"
      VALUE "FileDescription", "Workbench Zarnok Vemla Controls package"
      VALUE "FileVersion", "2.0.0.0"
      VALUE "InternalName", ""
      VALUE "LegalCopyright", ""
      VALUE "LegalTrademarks", ""
      VALUE "OriginalFilename", ""
      VALUE "ProductName", ""
      VALUE "ProductVersion", "2.0.0.0"
      VALUE "Comments", ""
EOF
diff -u "$work/strings.expected" "$work/strings.txt" || fail "the version strings differ"

# ---- the language of each resource (windres writes LANGUAGE lines where it changes) --------------------
awk '
  /^LANGUAGE / { lang = $2 " " $3; next }
  /^"[A-Z]+" (2|RCDATA)/ || /^[0-9]+ (3|VERSIONINFO)/ { print $1, lang }
' "$rc" | sort >"$work/languages.txt"
cat <<'EOF' | sort >"$work/languages.expected"
"TVEMLAEDIT" 9, 1
"TVEMLACOMBOBOX" 9, 1
"TVEMLALISTBOX" 9, 1
"TVEMLACHECKBOX" 9, 1
"TVEMLASPINEDIT" 9, 1
"TVEMLARADIOGROUP" 9, 1
"TVEMLACHECKLISTBOX" 9, 1
1 9, 1
2 9, 1
"DESCRIPTION" 0, 0
"PACKAGEINFO" 0, 0
"PACKAGEOPTIONS" 0, 0
1 9, 1
EOF
# The items dialog's form resource is neutral too, once it is part of the module.
if grep -q '^"TVEMLACONTROLITEMSPROPERTYFORM" RCDATA' "$rc"; then
  echo '"TVEMLACONTROLITEMSPROPERTYFORM" 0, 0' >>"$work/languages.expected"
  sort -o "$work/languages.expected" "$work/languages.expected"
fi
diff -u "$work/languages.expected" "$work/languages.txt" || fail "the resources or their languages differ"

# ---- palette bitmaps ------------------------------------------------------------------------------------
# The data of BITMAP "$1" as windres lists it (0x...L: a DWORD, 0x...: a WORD, little-endian), written
# as a .bmp file with a 14-byte file header in front.
extract_bmp() {
  local escapes
  escapes=$(awk -v name="\"$1\"" '
    function hex(s,   i, v) { v = 0; s = tolower(s); for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }
    function put(v, n,   i) { for (i = 0; i < n; i++) { bytes[count++] = v % 256; v = int(v / 256) } }
    $1 == name && $2 == "2" { found = 1; next }
    found && $1 == "BEGIN" { inside = 1; next }
    inside && $1 == "END" { inside = 0; found = 0; done = 1 }
    inside {
      gsub(/,/, " ")
      for (i = 1; i <= NF; i++) {
        t = $i
        if (t !~ /^0x[0-9a-fA-F]+L?$/) { print "unexpected token " t > "/dev/stderr"; exit 1 }
        long = (t ~ /L$/); sub(/^0x/, "", t); sub(/L$/, "", t)
        put(hex(t), long ? 4 : 2)
      }
    }
    END {
      if (!done) exit 1
      size = 14 + count; offset = 14 + 40 + 4 * 16
      out = "BM"
      for (i = 0; i < 4; i++) { out = out sprintf("\\%03o", size % 256); size = int(size / 256) }
      out = out "\\000\\000\\000\\000"
      for (i = 0; i < 4; i++) { out = out sprintf("\\%03o", offset % 256); offset = int(offset / 256) }
      for (i = 0; i < count; i++) out = out sprintf("\\%03o", bytes[i])
      print out
    }' "$rc") || return 1
  printf '%b' "$escapes" >"$2"
}

# Palette index -> the colour that a reader of the standard palette shows for it.
palette=(000000 800000 008000 808000 000080 800080 008080 808080 C0C0C0 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF)

for name in TVEMLAEDIT TVEMLACOMBOBOX TVEMLALISTBOX TVEMLACHECKBOX TVEMLASPINEDIT TVEMLARADIOGROUP TVEMLACHECKLISTBOX; do
  bmp="$work/$name.bmp"
  if ! extract_bmp "$name" "$bmp"; then
    fail "windres lists no BITMAP $name"
    continue
  fi
  kind=$(file -b "$bmp")
  echo "$name: file: $kind"
  case "$kind" in
    "PC bitmap, Windows 3.x format, 24 x 24 x 4, image size 288,"*) ;;
    *) fail "file does not see a 24 x 24 bitmap at 4 bits per pixel in $name" ;;
  esac
  seen=$(identify "$bmp")
  echo "$name: identify: ${seen#"$bmp" }"
  case "$seen" in
    *" BMP3 24x24 24x24+0+0 4-bit sRGB 16c "*) ;;
    *) fail "ImageMagick does not see a 24 x 24, 16-colour bitmap in $name" ;;
  esac
  # Pixels, top row first, as ImageMagick decodes them, against the artwork source.
  convert "$bmp" -depth 8 txt:- | awk 'NR > 1 { sub(/:$/, "", $1); print $1, $3 }' >"$work/$name.pixels"
  y=0
  : >"$work/$name.expected"
  while IFS= read -r row || [ -n "$row" ]; do
    for ((x = 0; x < ${#row}; x++)); do
      echo "$x,$y #${palette[$((16#${row:x:1}))]}" >>"$work/$name.expected"
    done
    y=$((y + 1))
  done <"package/bitmaps/$name.txt"
  if ! diff -q "$work/$name.expected" "$work/$name.pixels" >/dev/null; then
    fail "the pixels of $name are not those of package/bitmaps/$name.txt"
    diff "$work/$name.expected" "$work/$name.pixels" | head -5
  fi
  # The bottom-left pixel is olive.
  grep -qx "0,23 #808000" "$work/$name.pixels" || fail "the bottom-left pixel of $name is not olive"
done

if [ "$failures" -ne 0 ]; then
  echo "resources: $failures check(s) failed"
  exit 1
fi
echo "resources: windres, file and ImageMagick read $res as the package's identity"

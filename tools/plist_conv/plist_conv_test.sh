#!/usr/bin/env bash
# plist_conv end to end: XML -> binary -> XML of committed lists gives the same
# document and the same bytes again; damaged or unconvertible input exits 1
# with the file's name and the reader's message, writing and replacing nothing.
#   plist_conv_test.sh PLIST_CONV WORK_DIR LIST...
set -euo pipefail
conv="$1"; work="$2"; shift 2
rm -rf "$work"; mkdir -p "$work"; cd "$work"
fail () { echo "FAIL: $*" >&2; exit 1; }

for list in "$@"; do
  name="$(basename "$list" .plist)"
  "$conv" to-xml "$list" "$name.xml"
  "$conv" to-binary "$list" "$name.bin"
  "$conv" to-xml "$name.bin" "$name.back.xml"
  "$conv" to-binary "$name.back.xml" "$name.back.bin"
  cmp "$name.xml" "$name.back.xml" || fail "$name: XML -> binary -> XML changed the document"
  cmp "$name.bin" "$name.back.bin" || fail "$name: the binary form changed"
  [ "$(head -c 8 "$name.bin")" = bplist00 ] || fail "$name: no binary header"
  "$conv" check "$list" "$name.bin" "$name.back.xml"
done

# expect_refused IN OUT TEXT: to-binary or to-xml fails with status 1, stderr
# names IN and says TEXT, and OUT keeps what it held.
expect_refused () {
  local command="$1" in="$2" out="$3" text="$4" status=0
  echo old > "$out"
  "$conv" "$command" "$in" "$out" 2> err.txt || status=$?
  [ "$status" -eq 1 ] || fail "$in: status $status, expected 1"
  grep -qF "$in" err.txt || fail "$in: the error does not name the file: $(cat err.txt)"
  grep -qF "$text" err.txt || fail "$in: expected '$text', got: $(cat err.txt)"
  [ "$(cat "$out")" = old ] || fail "$in: the output was replaced"
  ! ls "$out".tmp-* > /dev/null 2>&1 || fail "$in: a temporary file was left"
}

first="$(basename "$1" .plist)"
head -c 50 "$first.bin" > truncated.bin
expect_refused to-xml truncated.bin out.xml "Plist: "
# An array holding itself, and a count of 2^31.
printf 'bplist00\xa1\x00\x08\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0a' > self.bin
expect_refused to-xml self.bin out.xml "Plist: object contains itself"
printf 'bplist00\x5f\x12\x80\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0e' > count.bin
expect_refused to-xml count.bin out.xml "Plist: count exceeds the data"
{ printf '<plist><dict><key>deep</key>'; for i in $(seq 600); do printf '<array>'; done
  for i in $(seq 600); do printf '</array>'; done; printf '</dict></plist>'; } > deep.plist
expect_refused to-binary deep.plist out.bin "Plist: nesting too deep"
printf '<plist><dict><key>u</key><uinteger>1</uinteger></dict></plist>' > unsigned.plist
expect_refused to-binary unsigned.plist out.bin "unsigned int"
printf '<plist><array/></plist>' > array.plist
expect_refused to-binary array.plist out.bin "bad cast"
expect_refused to-binary missing.plist out.bin "cannot be read"

status=0; "$conv" check "$first.xml" truncated.bin 2> err.txt || status=$?
[ "$status" -eq 1 ] && grep -qF truncated.bin err.txt || fail "check did not report the damaged file"
status=0; "$conv" to-xml only-one-argument 2> /dev/null || status=$?
[ "$status" -eq 2 ] || fail "wrong usage gave status $status"
echo "plist_conv: all checks passed"

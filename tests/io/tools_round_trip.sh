#!/usr/bin/env bash
# res_pack's outputs read back through res_list (the engine's file layer):
# identical bytes, exit status 1 with nothing on stdout for every failure.
# Usage: tools_round_trip.sh RES_PACK RES_LIST WORK_DIR
set -u
res_pack="$1" res_list="$2" work="$3"
failures=0
fail () { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect STATUS COMMAND...: the command exits with STATUS and, unless it
# succeeds, prints nothing on stdout.
expect () {
  local want="$1"; shift
  "$@" >"$work/stdout" 2>"$work/stderr"
  local got=$?
  [ "$got" -eq "$want" ] || fail "exit $got, expected $want: $* ($(cat "$work/stderr"))"
  if [ "$want" -ne 0 ] && [ -s "$work/stdout" ]; then fail "stdout not empty: $*"; fi
}

rm -rf "$work" && mkdir -p "$work/src/sub" "$work/Resources/folder" || exit 1
cd "$work/src" || exit 1
head -c 200000 /dev/urandom > random.bin
seq 1 20000 > sub/numbers.txt
: > empty.txt
printf 'zeklzo' > sub/magic_only

# pack / unpack / cat of a packed file
for f in random.bin sub/numbers.txt empty.txt; do
  name="$(basename "$f").pak"
  expect 0 "$res_pack" pack "$f" "$work/Resources/folder/$name"
  expect 0 "$res_pack" unpack "$work/Resources/folder/$name" "$work/unpacked"
  cmp -s "$f" "$work/unpacked" || fail "unpack of $f differs"
  expect 0 "$res_list" -C "$work" cat folder "$name"
  cmp -s "$f" "$work/stdout" || fail "cat of packed $f differs"
done
# unpack of a raw file gives it back unchanged
expect 0 "$res_pack" unpack sub/numbers.txt "$work/unpacked"
cmp -s sub/numbers.txt "$work/unpacked" || fail "unpack of a raw file differs"
# damaged packed files fail cleanly
cp sub/magic_only "$work/Resources/folder/magic_only"
expect 1 "$res_pack" unpack sub/magic_only "$work/unpacked"
expect 1 "$res_list" -C "$work" cat folder magic_only
head -c 100 "$work/Resources/folder/numbers.txt.pak" > "$work/Resources/folder/cut.pak"
expect 1 "$res_list" -C "$work" cat folder cut.pak

# zip archives: plain and encrypted, stored and deflated
expect 0 "$res_pack" zip "$work/Resources/plain" random.bin sub/numbers.txt empty.txt
expect 0 "$res_pack" zip --encrypt "$work/Resources/secret" random.bin sub/numbers.txt empty.txt
expect 0 "$res_pack" zip --store --encrypt --password other "$work/Resources/other" sub/numbers.txt
expect 0 "$res_list" -C "$work" list secret
[ "$(cat "$work/stdout")" = "$(printf 'random.bin\nsub/numbers.txt\nempty.txt')" ] || fail "list of secret: $(cat "$work/stdout")"
for group in plain secret; do
  for f in random.bin sub/numbers.txt empty.txt; do
    expect 0 "$res_list" -C "$work" cat "$group" "$f"
    cmp -s "$f" "$work/stdout" || fail "cat of $group $f differs"
  done
done
expect 0 "$res_list" -C "$work" --password other cat other sub/numbers.txt
cmp -s sub/numbers.txt "$work/stdout" || fail "cat with --password differs"
expect 1 "$res_list" -C "$work" cat other sub/numbers.txt
expect 1 "$res_list" -C "$work" --password wrong cat secret random.bin
expect 1 "$res_list" -C "$work" --password '' cat secret random.bin
# a plain entry reads whatever the password
expect 0 "$res_list" -C "$work" --password wrong cat plain sub/numbers.txt
cmp -s sub/numbers.txt "$work/stdout" || fail "plain entry with a password differs"
expect 1 "$res_list" -C "$work" cat secret missing.txt

# standard readers accept the password
if command -v unzip >/dev/null 2>&1; then
  unzip -p -P other "$work/Resources/other" sub/numbers.txt 2>/dev/null | cmp -s sub/numbers.txt - \
    || fail "unzip cannot read the encrypted archive"
fi

# listings
expect 0 "$res_list" -C "$work" list folder
[ "$(cat "$work/stdout")" = "$(printf 'cut.pak\nempty.txt.pak\nmagic_only\nnumbers.txt.pak\nrandom.bin.pak')" ] \
  || fail "list of folder: $(cat "$work/stdout")"
expect 0 "$res_list" -C "$work" list
[ "$(cat "$work/stdout")" = "$(printf 'other\nplain\nsecret')" ] || fail "list of the resources folder: $(cat "$work/stdout")"
expect 1 "$res_list" -C "$work" list missing_group
expect 1 "$res_list" -C "$work" list folder/magic_only

# wrong usage
expect 2 "$res_list"
expect 2 "$res_list" cat only_group
expect 2 "$res_list" --bogus list
expect 2 "$res_pack"
expect 2 "$res_pack" pack only_in
expect 2 "$res_pack" zip "$work/Resources/nothing"
expect 2 "$res_pack" zip "$work/Resources/absolute" /etc/hostname
expect 1 "$res_pack" pack missing_file "$work/out"
expect 1 "$res_list" -C "$work/no_such_dir" list

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "all tool checks passed"

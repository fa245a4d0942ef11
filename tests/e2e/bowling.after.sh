# The saves of the bowling run load, the second frame shows a strike or a
# spare, and the pack's bowling score agrees with the two frames the finish
# panels showed: the first an open frame of A and B pins, the second ten pins
# whose bonus rolls are still to come, so A + B + 10 in all.
e2e_saves_load "$copy" || return 1
panel_label () { sed -n "/^sync $1\$/,\$p" "$log" | sed -n "s/^node gameplay_finish - $2 WLABEL .* \"\\(.*\\)\"\$/\\1/p" | head -n 1; }
word="$(panel_label frame-2 4)"
case "$word" in
  Strike!|Spare!) ;;
  *) echo "after: the second frame shows \"$word\", neither a strike nor a spare"; return 1 ;;
esac
read -r first second < <(panel_label frame-1 7 | sed -n 's/^This time: \([0-9]\) \([0-9]\)$/\1 \2/p')
[ -n "$second" ] || { echo "after: the first frame is not open: \"$(panel_label frame-1 7)\""; return 1; }
want=$((first + second + 10))
"$e2e_players_save" scores "$saves" --bowling | tee "$copy/scores.txt"
grep -q -P "^Tester\t0\tpack_01\t$want\$" "$copy/scores.txt" ||
  { echo "after: the bowling score is not $want"; return 1; }

# The saves of the bowling run load, and the pack's bowling score agrees with
# the two frames the finish panels showed: an open frame of 1 and 0 pins, then
# a strike whose bonus rolls are still to come, so 1 + 0 + 10 in all.
e2e_saves_load "$copy" || return 1
"$e2e_players_save" scores "$saves" --bowling | tee "$copy/scores.txt"
grep -q -P '^Tester\t0\tpack_01\t11$' "$copy/scores.txt" || { echo "after: the bowling score is not 11"; return 1; }

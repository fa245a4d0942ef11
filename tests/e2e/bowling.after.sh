# The saves of the bowling run load, and the pack's bowling score agrees with
# the two frames the finish panels showed (0, then 2 and 0: 2 in all).
e2e_saves_load "$copy" || return 1
"$e2e_players_save" scores "$saves" --bowling | tee "$copy/scores.txt"
grep -q -P '^Tester\t0\tpack_01\t2$' "$copy/scores.txt" || { echo "after: the bowling score is not 2"; return 1; }

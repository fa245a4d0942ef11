# The saves of the chain run load: players.save and game.plist (first_run=0).
e2e_saves_load "$copy" || return 1
# The score after the chain, after the joker's move, and after its undo:
# the undo gives back exactly what the joker's move earned.
score_after () { sed -n "/^sync $1\$/,\$p" "$log" | sed -n 's/^props .* score_earned=\([0-9-]*\).*/\1/p' | head -n 1; }
chained="$(score_after chain-done)" joker="$(score_after joker-used)" undone="$(score_after undone)"
[ -n "$chained" ] && [ "$chained" -gt 0 ] && [ "$joker" -gt "$chained" ] && [ "$undone" = "$chained" ] ||
  { echo "after: scores chain=$chained joker=$joker undo=$undone"; return 1; }

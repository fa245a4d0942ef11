# Sourced by playthrough.sh after classic.script: the run ended through the
# title's exit, so its saves load, the first run is over and the new player
# is the current one, past the tutorial, with the sound volume it was given.
e2e_saves_load "$copy" || return 1
grep -q '<players current="Tester">' "$copy/players.xml" ||
  { echo "after: Tester is not the current player"; return 1; }
grep -q '<player name="Tester" sound_volume="0.24[0-9]*" .*passed_tutorial="true"' "$copy/players.xml" ||
  { echo "after: Tester's save: $(grep '<player name="Tester"' "$copy/players.xml")"; return 1; }
grep -q '^action buy player_joker_amount$' "$log" ||
  { echo "after: no joker was bought in the shop"; return 1; }
# The HUD's joker count is the player's, after the joker and after the undo.
for point in joker-used undone; do
  owned="$(sed -n "/^sync $point\$/,\$p" "$log" | sed -n 's/^player .* player_joker_amount=\([0-9]*\).*/\1/p' | head -n 1)"
  shown="$(sed -n "/^sync $point\$/,\$p" "$log" | sed -n 's/^node HUD_buttons - 11 WLABEL .* "\([0-9]*\)"$/\1/p' | head -n 1)"
  [ -n "$owned" ] && [ "$owned" = "$shown" ] || { echo "after: $point: jokers owned $owned, shown $shown"; return 1; }
done

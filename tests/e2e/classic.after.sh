# Sourced by playthrough.sh after classic.script: the run ended through the
# title's exit, so its saves load, the first run is over and the new player
# is the current one, past the tutorial, with the sound volume it was given.
e2e_saves_load "$copy" || return 1
grep -q '<players current="Tester">' "$copy/players.xml" ||
  { echo "after: Tester is not the current player"; return 1; }
grep -q '<player name="Tester" sound_volume="0.24[0-9]*" .*passed_tutorial="true"' "$copy/players.xml" ||
  { echo "after: Tester's save: $(grep '<player name="Tester"' "$copy/players.xml")"; return 1; }

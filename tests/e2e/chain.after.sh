# The saves of the chain run load: players.save and game.plist (first_run=0).
e2e_saves_load "$copy"

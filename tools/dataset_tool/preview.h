// dataset_tool preview: one level laid out and drawn headless.
#pragma once

// args: DIR LEVEL OUT [--edition NAME] [--moves LIST]. The gameplay lays
// the level out and shows its HUD; with --moves it plays the moves
// (levelcheck's --gameplay list) and prints a step line after each. Exit 0 written, 1 failure, 2 usage (or a move naming no card),
// 3 no GL context.
int runPreview (int argc, char** argv);

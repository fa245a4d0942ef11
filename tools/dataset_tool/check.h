// dataset_tool check: every description of a Resources folder, loaded and
// acquired as the game will.
#pragma once

// args: DIR. Exit 0 without a problem, 1 with one, 2 usage.
int runCheck (int argc, char** argv);

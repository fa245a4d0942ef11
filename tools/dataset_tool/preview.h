// dataset_tool preview: one level laid out and drawn headless.
#pragma once

// args: DIR LEVEL OUT [--edition NAME]. Exit 0 written, 1 failure, 2 usage,
// 3 no GL context.
int runPreview (int argc, char** argv);

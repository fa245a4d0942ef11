#include "tools/dataset_tool/preview.h"

#include "tools/common/tool_cli.h"

int runPreview (int, char**)
{
    return ZEK::toolFail ("dataset_tool", "preview", "not built yet");
}

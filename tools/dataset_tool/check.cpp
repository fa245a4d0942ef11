#include "tools/dataset_tool/check.h"

#include "tools/common/tool_cli.h"

int runCheck (int, char**)
{
    return ZEK::toolFail ("dataset_tool", "check", "not built yet");
}

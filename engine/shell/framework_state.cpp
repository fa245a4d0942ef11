/*
 * Gives the shared object pointers and callback slots their storage, all null at start, so code
 * that runs early finds them empty. callDirect runs one slot, while checkXmlLoaded turns a failed
 * document load into a message and then a process exit through endProcess.
 */
#include "engine/shell/framework_state.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/os/message_box.h"
#include "engine/shell/native_window.h"

ZCInput* g_input = nullptr;
ZCNativeWindow* g_window = nullptr;
ZCRenderer* g_renderer = nullptr;
ZCFrameTimer* g_frameTimer = nullptr;
ZCSoundDevice* g_soundDevice = nullptr;
ZCResourceRepository* g_repository = nullptr;
ZCPropertyMap* g_commandLine = nullptr;
float g_frameTime = 0.0f;

ZCCallback* g_onMain = nullptr;
ZCCallback* g_onInit = nullptr;
ZCCallback* g_onTick = nullptr;
ZCCallback* g_onFrame = nullptr;
ZCCallback* g_onRunStart = nullptr;
ZCCallback* g_onRunEnd = nullptr;
ZCCallback* g_onClose = nullptr;
ZCCallback* g_onActivate = nullptr;
ZCCallback* g_onDeactivate = nullptr;
ZCCallback* g_onKeyDown = nullptr;
ZCCallback* g_onKeyUp = nullptr;
ZCCallback* g_onMouseMove = nullptr;
ZCCallback* g_onDeviceRestored = nullptr;
ZCCallback* g_onResourceRelease = nullptr;
ZCCallback* g_onOneFrame = nullptr;
ZCCallback* g_onError = nullptr;

void callDirect (ZCCallback* slot)
{
    if (slot && slot->function)
        slot->function (slot->context);
}

namespace ZEK
{
void endProcess (int code)
{
    // _Exit skips the usual stdio flush as well as static destructors, so buffered output could be
    // lost without these two calls.
    std::fflush (stdout);
    std::fflush (stderr);
    std::_Exit (code);
}

void checkXmlLoaded (const pugi::xml_document* document, const char* fileName)
{
    if (document)
        return;

    const std::string name = fileName ? fileName : "";
    const std::string text = std::string ("Ошибка загрузки \"") + name + "\".\n" +
                             "Файл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел";
    // While no window is set, the box is shown through the os layer directly.
    if (g_window)
        g_window->showMessage (name.c_str (), text.c_str ());
    else
        os::showMessage (name.c_str (), text.c_str (), false);
    endProcess (-1);
}
}

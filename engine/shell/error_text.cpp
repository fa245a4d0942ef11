#include "engine/shell/error_text.h"

#include <mutex>

#include "engine/data/callback.h"
#include "engine/shell/framework_state.h"

std::string g_errorText;

namespace
{
std::mutex& errorTextMutex ()
{
    static std::mutex mutex;
    return mutex;
}
}

void ZEK::setErrorText (const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock (errorTextMutex ());
        g_errorText = text;
    }
    // Called outside the lock: a handler may well read the text back.
    if (g_onError)
        ZCCallback::call (g_onError, 0);
}

std::string ZEK::getErrorText ()
{
    std::lock_guard<std::mutex> lock (errorTextMutex ());
    return g_errorText;
}

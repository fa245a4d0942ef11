/*
 * Supplies an out-of-line destructor and a button handler that ignores its argument.
 */
#include "engine/ui/simple_window.h"

ZCWindow_Simple::~ZCWindow_Simple () = default;

void ZCWindow_Simple::onButton (int controlId)
{
    (void) controlId;
}

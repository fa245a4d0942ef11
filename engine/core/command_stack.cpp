/*
 * Runs commands and owns those that succeeded in a list, newest at the back, until undo or clear
 * deletes them. The optional delegate hears of a command while it is still alive and in the list.
 */
#include "engine/core/command_stack.h"

#include <iterator>

ZICommandBase::ZICommandBase (const char* name) : name (name != nullptr ? name : "") {}

ZICommandBase::~ZICommandBase () = default;

void ZICommandDelegate::reserved0 (ZICommandBase*) {}
void ZICommandDelegate::onCommandExecuted (ZICommandBase*) {}
void ZICommandDelegate::reserved2 (ZICommandBase*) {}
void ZICommandDelegate::onCommandUndone (ZICommandBase*) {}

ZCCommandStack::~ZCCommandStack ()
{
    clear ();
}

bool ZCCommandStack::execute (ZICommandBase* command)
{
    if (command == nullptr)
        return false;
    if (!command->execute ())
    {
        delete command;
        return false;
    }
    commands.push_back (command);
    if (delegate != nullptr)
        delegate->onCommandExecuted (command);
    return true;
}

bool ZCCommandStack::undo ()
{
    for (auto position = commands.rbegin (); position != commands.rend (); ++position)
    {
        ZICommandBase* chosen = *position;
        if (!chosen->canUndo ())
            continue;
        chosen->undo ();
        if (delegate != nullptr)
            delegate->onCommandUndone (chosen);
        // The base of a reverse iterator points one past its element: with A, B, C and position on
        // B, position.base () is C and std::next (position).base () is B, the one to erase.
        commands.erase (std::next (position).base ());
        delete chosen;
        return true;
    }
    return false;
}

void ZCCommandStack::clear ()
{
    for (ZICommandBase* command : commands)
        delete command;
    commands.clear ();
}

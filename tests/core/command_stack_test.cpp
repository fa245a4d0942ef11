/*
 * Checks how ZCCommandStack runs, undoes and deletes the commands handed to it. Test commands and
 * a test delegate write to one shared log, so the order of execute, undo, notice and delete can be
 * compared as a whole. The stack owns a command from the call of execute on, even when the command
 * fails. The log must be declared before the stack, because commands still write to it while the
 * stack is being destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/command_stack.h"

namespace
{
using Log = std::vector<std::string>;

// Logs "execute a", "undo a", "delete a"; its answers are set at creation.
class Command : public ZICommandBase
{
public:
    Command (const char* name, Log& log, bool executes = true, bool undoable = true)
        : ZICommandBase (name), log (log), executes (executes), undoable (undoable)
    {
    }
    ~Command () override { log.push_back ("delete " + getName ()); }

    bool execute () override
    {
        log.push_back ("execute " + getName ());
        return executes;
    }
    void undo () override { log.push_back ("undo " + getName ()); }
    bool canUndo () override { return undoable; }

    Log& log;
    bool executes;
    bool undoable;
};

// Logs what it hears; reading the name shows the command is still alive.
class Delegate : public ZICommandDelegate
{
public:
    explicit Delegate (Log& log) : log (log) {}
    void onCommandExecuted (ZICommandBase* command) override { log.push_back ("executed " + command->getName ()); }
    void onCommandUndone (ZICommandBase* command) override { log.push_back ("undone " + command->getName ()); }
    Log& log;
};

// Lists the commands still held, oldest first.
Log names (const ZCCommandStack& stack)
{
    Log out;
    for (const ZICommandBase* command : stack.getCommands ())
        out.push_back (command->getName ());
    return out;
}
}

TEST (CommandStack, FailedExecuteDeletesTheCommandSilently)
{
    Log log;
    Delegate delegate (log);
    ZCCommandStack stack;
    stack.setDelegate (&delegate);

    EXPECT_FALSE (stack.execute (nullptr));
    // The command answers false, so the stack deletes it at once, does not keep it and tells the
    // delegate nothing.
    EXPECT_FALSE (stack.execute (new Command ("a", log, false)));
    EXPECT_EQ (log, (Log {"execute a", "delete a"}));
    EXPECT_TRUE (stack.getCommands ().empty ());
    EXPECT_FALSE (stack.undo ());
}

TEST (CommandStack, UndoesNewestFirstAndTellsTheDelegateBeforeDeleting)
{
    Log log;
    Delegate delegate (log);
    ZCCommandStack stack;
    stack.setDelegate (&delegate);

    EXPECT_TRUE (stack.execute (new Command ("a", log)));
    EXPECT_TRUE (stack.execute (new Command ("b", log)));
    EXPECT_TRUE (stack.execute (new Command ("c", log)));
    EXPECT_EQ (names (stack), (Log {"a", "b", "c"}));

    log.clear ();
    EXPECT_TRUE (stack.undo ());
    EXPECT_TRUE (stack.undo ());
    // The delegate is told between undo and delete, since it reads the command's name and so needs
    // it alive.
    EXPECT_EQ (log, (Log {"undo c", "undone c", "delete c", "undo b", "undone b", "delete b"}));
    EXPECT_EQ (names (stack), (Log {"a"}));
    EXPECT_TRUE (stack.undo ());
    EXPECT_FALSE (stack.undo ());
}

// From the newest down, c and b refuse, so a is undone and taken out from beneath them. They keep
// their places, and a further undo finds nothing, answers false and changes nothing.
TEST (CommandStack, UndoSkipsCommandsThatRefuse)
{
    Log log;
    Delegate delegate (log);
    ZCCommandStack stack;
    stack.setDelegate (&delegate);
    stack.execute (new Command ("a", log));
    stack.execute (new Command ("b", log, true, false));
    stack.execute (new Command ("c", log, true, false));

    log.clear ();
    EXPECT_TRUE (stack.undo ());
    EXPECT_EQ (log, (Log {"undo a", "undone a", "delete a"}));
    EXPECT_EQ (names (stack), (Log {"b", "c"}));

    log.clear ();
    EXPECT_FALSE (stack.undo ());
    EXPECT_TRUE (log.empty ());
    EXPECT_EQ (names (stack), (Log {"b", "c"}));
}

TEST (CommandStack, ClearAndDestructionDeleteWithoutUndoing)
{
    Log log;
    Delegate delegate (log);
    {
        ZCCommandStack stack;
        stack.setDelegate (&delegate);
        // Clearing an empty stack must do no harm.
        stack.clear ();
        stack.execute (new Command ("a", log));
        stack.execute (new Command ("b", log));
        log.clear ();
        stack.clear ();
        // Oldest first, with neither an undo nor a word to the delegate.
        EXPECT_EQ (log, (Log {"delete a", "delete b"}));
        EXPECT_TRUE (stack.getCommands ().empty ());

        stack.execute (new Command ("c", log));
        // Emptied just before the block ends, so the log then holds only what the stack's
        // destructor caused.
        log.clear ();
    }
    EXPECT_EQ (log, (Log {"delete c"}));
}

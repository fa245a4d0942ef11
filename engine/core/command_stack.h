// The undo stack: runs undoable commands and keeps those that took place,
// oldest first, so that the newest undoable one can be taken back.
#pragma once

#include <list>
#include <string>

// The base of every undoable command.
class ZICommandBase
{
public:
    explicit ZICommandBase (const char* name); // null gives the empty name
    virtual ~ZICommandBase ();
    ZICommandBase (const ZICommandBase&) = delete;
    ZICommandBase& operator= (const ZICommandBase&) = delete;

    // Does the action; true when it took place.
    virtual bool execute () = 0;
    // Takes the action back.
    virtual void undo () = 0;
    // Whether the command may be undone now.
    virtual bool canUndo () = 0;

    // Tells kept commands apart (e.g. "joker_use", "remove_pair").
    const std::string& getName () const { return name; }

private:
    std::string name;
};

// Observer of a stack; every operation does nothing unless overridden.
class ZICommandDelegate
{
public:
    virtual void reserved0 (ZICommandBase* command);          // never called
    // A command executed and is now kept.
    virtual void onCommandExecuted (ZICommandBase* command);
    virtual void reserved2 (ZICommandBase* command);          // never called
    // A command was undone; it is deleted after this returns.
    virtual void onCommandUndone (ZICommandBase* command);

protected:
    // Not deleted through this interface.
    ~ZICommandDelegate () = default;
};

class ZCCommandStack
{
public:
    ZCCommandStack () = default;
    // Deletes every kept command without undoing it.
    ~ZCCommandStack ();
    ZCCommandStack (const ZCCommandStack&) = delete;
    ZCCommandStack& operator= (const ZCCommandStack&) = delete;

    // Not owned; null for none.
    void setDelegate (ZICommandDelegate* delegate) { this->delegate = delegate; }
    // The kept commands, oldest first, for reading.
    const std::list<ZICommandBase*>& getCommands () const { return commands; }

    // Takes ownership of command and runs it: kept (and reported) when it
    // took place, deleted at once otherwise. False for null or a failed run.
    bool execute (ZICommandBase* command);
    // Undoes and deletes the newest command that may be undone (newer ones
    // that may not stay in place). False when there is none.
    bool undo ();
    // Deletes every command without undoing it or telling the delegate.
    void clear ();

private:
    std::list<ZICommandBase*> commands;
    ZICommandDelegate* delegate = nullptr;
};

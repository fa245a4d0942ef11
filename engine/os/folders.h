// Folders and paths of the running program.
#pragma once

#include <string>
#include <vector>

namespace os
{
std::string currentDirectory ();
// False when the folder cannot be entered.
bool setCurrentDirectory (const char* path);

enum class PathKind
{
    None,    // missing, unreadable, or neither a regular file nor a folder
    File,
    Folder,
};
// What path names, following symbolic links.
PathKind pathKind (const char* path);

// Creates the folder and any missing parents; true when it exists afterwards.
bool createFolders (const char* path);

struct FolderEntry
{
    std::string name;  // the name alone, without the folder
    bool folder = false;
};
// The regular files and folders inside path (links followed), sorted by name,
// without "." and ".."; empty when path cannot be listed.
std::vector<FolderEntry> listFolder (const char* path);

// Where per-user data lives: $XDG_DATA_HOME when set and absolute, else
// $HOME/.local/share when $HOME is absolute, else empty.
std::string userDataFolder ();

// The folder that holds the running executable; empty when unknown.
std::string programFolder ();
}

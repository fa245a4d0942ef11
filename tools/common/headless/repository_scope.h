// The engine's repository (g_repository) for the length of a scope.
#pragma once

// Makes the repository, opening archives with the game's password, and
// installs it as g_repository; the destructor collects its garbage, deletes it
// and clears g_repository. Declared after the renderer, so that its textures
// go back before the renderer does.
struct RepositoryScope
{
    RepositoryScope ();
    ~RepositoryScope ();
    RepositoryScope (const RepositoryScope&) = delete;
    RepositoryScope& operator= (const RepositoryScope&) = delete;
};

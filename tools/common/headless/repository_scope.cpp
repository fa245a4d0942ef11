/*
 * Ties the engine's global repository to an object's lifetime; g_repository stays set through
 * garbage collection and deletion and is nulled last.
 */
#include "tools/common/headless/repository_scope.h"

#include "engine/io/archive_password.h"
#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"

RepositoryScope::RepositoryScope ()
{
    g_repository = new ZCResourceRepository;
    g_repository->archivePassword = ZEK::kDefaultArchivePassword;
}

RepositoryScope::~RepositoryScope ()
{
    g_repository->collectGarbage ();
    delete g_repository;
    g_repository = nullptr;
}

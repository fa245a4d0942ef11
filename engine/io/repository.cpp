#include "engine/io/repository.h"

ZCResource* ZCResourceRepository::findEntryByHandle (void*)
{
    return nullptr;
}

bool ZCResourceRepository::releaseTexture (ZS_TEXTURE*)
{
    return false;
}

bool ZCResourceRepository::release (void*)
{
    return false;
}

#include "tools/common/headless/xml_resource.h"

#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"

XmlResource::XmlResource (const std::string& name) : document (g_repository->acquireXml (name.c_str ())) {}

XmlResource::~XmlResource ()
{
    // A holder that outlives the repository has nothing to give back to.
    if (document && g_repository)
        g_repository->release (document);
}

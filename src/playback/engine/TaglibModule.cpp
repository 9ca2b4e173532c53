// The tag reader as a module of the engine: the ten shown fields of a file through TagLib.

#include "EngineModule.h"

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

ZARNO_MODULE_EXPORT int ZarnoModuleRevision() { return EngineModule::Revision; }

ZARNO_MODULE_EXPORT void ZarnoReadTags(const char* path, TagFields* fields) {
    const TagLib::FileRef file(path, false);
    if (file.isNull())
        return;
    const TagLib::PropertyMap properties = file.file()->properties();
    for (const auto& [code, property] : TagFieldProperties) {
        const auto found = properties.find(property);
        if (found != properties.end() && !found->second.isEmpty())
            (*fields)[code] = found->second.front().to8Bit(true);
    }
    // Formats keep comments under different names (COMMENT, DESCRIPTION, COMM); TagLib's common
    // tag knows them all.
    const TagLib::String comment = file.tag() ? file.tag()->comment() : TagLib::String();
    if (!fields->contains("CMNT") && !comment.isEmpty())
        (*fields)["CMNT"] = comment.to8Bit(true);
}

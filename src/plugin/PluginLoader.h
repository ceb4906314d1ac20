#pragma once
// Loading the props plug-in library. The library stays loaded for the rest of the run.
#include "plugin/PropPluginApi.h"

#include <QString>

namespace cpq {

class IPluginLoader {
public:
    virtual ~IPluginLoader() = default;
    virtual bool fileExists(const QString& absolutePath) = 0;
    // The library's table for `version`, or null when the library does not load, has no
    // entry, or offers no complete table of that version.
    virtual const CpqPropApi* open(const QString& absolutePath, std::uint32_t version) = 0;
};

// dlopen, the entry by name, and a check that the table is whole.
class DlopenPluginLoader : public IPluginLoader {
public:
    bool fileExists(const QString& absolutePath) override;
    const CpqPropApi* open(const QString& absolutePath, std::uint32_t version) override;
};

// Whether a table answers the version asked for and has every function.
bool isCompletePropApi(const CpqPropApi* api, std::uint32_t version);

} // namespace cpq

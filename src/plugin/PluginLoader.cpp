/*
 * Loads the props plug-in library with dlopen and looks up its entry function by name. The table
 * that entry returns is accepted only when its version matches, its size covers the whole
 * structure and every function pointer is set. The library handle is never closed, so the table
 * and the objects it makes stay valid for the rest of the run. fileExists lets a caller check the
 * path before calling open.
 */
#include "plugin/PluginLoader.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace cpq {

bool isCompletePropApi(const CpqPropApi* api, std::uint32_t version)
{
    // A table shorter than the structure the host reads fails here, so no field past its end is
    // ever read.
    if (!api || api->version != version || api->size < sizeof(CpqPropApi))
        return false;
    return api->create && api->release && api->Initdll && api->GetBaoInfo && api->CheckSendBuff &&
           api->GetSendBuff && api->GetScoreInfo && api->SetUserinfo && api->Rec_MSG && api->rec_state &&
           api->ClearUser && api->InitShowEnd && api->InitShowNext && api->ShowGif && api->SetKeyDown &&
           api->setbankstate && api->FixBuffPos && api->UpdataMyProp && api->InitExit && api->Ainit;
}

bool DlopenPluginLoader::fileExists(const QString& absolutePath)
{
    const QFileInfo f(absolutePath);
    return f.isAbsolute() && f.isFile();
}

const CpqPropApi* DlopenPluginLoader::open(const QString& absolutePath, std::uint32_t version)
{
    // Relative paths are refused, so dlopen never resolves the library through its search path or
    // the working directory.
    if (!QFileInfo(absolutePath).isAbsolute())
        return nullptr;
    // Kept open for the run: the table and the object live in the library.
    void* lib = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return nullptr;
    auto entry = reinterpret_cast<CpqPropEntryFn>(dlsym(lib, CPQ_PROP_ENTRY_NAME));
    if (!entry)
        return nullptr;
    const CpqPropApi* api = entry(version);
    return isCompletePropApi(api, version) ? api : nullptr;
}

} // namespace cpq

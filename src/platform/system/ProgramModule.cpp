#include "platform/system/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>

#include <mutex>

namespace zv {

QFunctionPointer programModuleFunction(const QString& name, const char* symbol)
{
    static std::mutex mutex;
    // Never destroyed, like the modules: what they made may be in use until
    // the process ends. Null: could not be loaded.
    static auto* const modules = new QHash<QString, QLibrary*>;
    std::lock_guard lock(mutex);
    auto it = modules->find(name);
    if (it == modules->end()) {
        // Only the program's own folder, which is known once the application
        // object stands: never a library of that name found elsewhere.
        if (!QCoreApplication::instance())
            return nullptr;
        auto* module = new QLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(name));
        if (!module->load()) {
            delete module;
            module = nullptr;
        }
        it = modules->insert(name, module);
    }
    return *it ? (*it)->resolve(symbol) : nullptr;
}

} // namespace zv

/*
 * Looks a module up as lib<name>.so in an ordered list of folders and resolves one function from
 * the first folder that holds the file. Each library is kept in a function-local map keyed by its
 * full path, so a path gets one QLibrary for the life of the process. folders() builds that list
 * from an environment override, the executable's folder and a folder set relative to it when
 * building.
 */
#include "LoadableModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <map>
#include <memory>

#ifndef VARNEL_MODULES_FROM_BIN
// Relative to the executable's folder; defining the macro when compiling replaces it.
#define VARNEL_MODULES_FROM_BIN "../lib/varnel/modules"
#endif

namespace fw {

QStringList LoadableModule::folders() {
    QStringList list;
    const QString given = qEnvironmentVariable("VARNEL_MODULES");
    if (!given.isEmpty())
        list << given;
    const QString here = QCoreApplication::applicationDirPath();
    // cleanPath folds the "..": with the executable in /opt/app/bin this gives
    // /opt/app/lib/varnel/modules.
    list << here << QDir::cleanPath(QDir(here).filePath(QStringLiteral(VARNEL_MODULES_FROM_BIN)));
    return list;
}

QFunctionPointer LoadableModule::resolve(const QString& name, const char* function, const QStringList& folders,
                                         QString* error) {
    // Never unloaded (a QLibrary going away leaves its library loaded): the
    // windows made by a module run its code until the end.
    static std::map<QString, std::unique_ptr<QLibrary>> loaded;
    const QString file = QStringLiteral("lib%1.so").arg(name);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        // Only the first folder holding the file is tried; a failure there ends the search instead
        // of moving on to later folders.
        if (!QFileInfo::exists(path))
            continue;
        // operator[] adds an empty pointer for a path not seen before, so the library is created
        // once per path and reused on later calls.
        std::unique_ptr<QLibrary>& library = loaded[path];
        if (!library)
            library = std::make_unique<QLibrary>(path);
        if (const QFunctionPointer f = library->resolve(function))
            return f;
        if (error)
            *error = QStringLiteral("O módulo %1 não pôde ser carregado: %2").arg(path, library->errorString());
        // The file was found but could not be loaded or lacks the function; errorString tells
        // which.
        return nullptr;
    }
    if (error)
        *error = QStringLiteral("O módulo %1 não foi encontrado em: %2").arg(file, folders.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace fw

#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

namespace fw {

// Parts of the program built as modules of their own and loaded the first
// time they are needed, so the libraries they bring (charts) do not slow the
// start-up. Module "name" is the file libname.so; once loaded it stays loaded.
class LoadableModule {
public:
    // Where modules are looked for, in order: $VARNEL_MODULES, the
    // executable's folder, then the folder an installed program keeps them in.
    static QStringList folders();
    // The module's function, or null with the reason in error: the module in
    // none of the folders, the module or a library it needs not loadable.
    static QFunctionPointer resolve(const QString& name, const char* function, const QStringList& folders,
                                    QString* error);
};

} // namespace fw

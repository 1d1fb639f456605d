/*
 * Finds the chart module's exported factory in the module folders and calls it, or returns null
 * with the reason in error.
 */
#include "GraficoBarras.h"

#include "framework/platform/LoadableModule.h"

GraficoBarras* GraficoBarras::cria(QWidget* parent, QString* error) {
    using Fabrica = GraficoBarras* (*)(QWidget*);
    const auto fabrica = reinterpret_cast<Fabrica>(fw::LoadableModule::resolve(
        QString::fromLatin1(kModulo), kFabrica, fw::LoadableModule::folders(), error));
    return fabrica ? fabrica(parent) : nullptr;
}

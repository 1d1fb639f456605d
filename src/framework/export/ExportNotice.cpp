/*
 * Builds and shows the message that ends an export: the saved path in native form, the row count
 * and, when texts were cut, how many and the mark they end with; a second button opens the file's
 * folder.
 */
#include "ExportNotice.h"

#include "SheetExport.h"
#include "framework/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace fw {

QString ExportNotice::text(const QString& path, int rows, int cutCells) {
    // The default locale, so counts get its digit grouping.
    const QLocale br;
    // One row takes the singular wording; zero and more rows take the plural.
    QString t = rows == 1 ? QStringLiteral("Arquivo salvo com 1 linha:\n%1").arg(QDir::toNativeSeparators(path))
                          : QStringLiteral("Arquivo salvo com %1 linhas:\n%2")
                                .arg(br.toString(rows), QDir::toNativeSeparators(path));
    // No sentence about cut texts when none were cut; a single cut text gets the singular wording.
    if (cutCells == 1)
        t += QStringLiteral("\n\n1 texto passava de %1 caracteres, o máximo de uma célula, e foi cortado: termina em \"%2\".")
                 .arg(br.toString(SheetExport::kCellLimit), SheetExport::kCutMark.trimmed());
    else if (cutCells > 1)
        t += QStringLiteral("\n\n%1 textos passavam de %2 caracteres, o máximo de uma célula, e foram cortados: terminam em \"%3\".")
                 .arg(br.toString(cutCells), br.toString(SheetExport::kCellLimit), SheetExport::kCutMark.trimmed());
    return t;
}

void ExportNotice::show(QWidget* parent, const QString& path, int rows, int cutCells) {
    Dialogs::Message m;
    m.title = QCoreApplication::applicationName();
    m.text = text(path, rows, cutCells);
    m.icon = Dialogs::Icon::Information;
    m.buttons = Dialogs::Buttons::OkOpenFolder;
    if (Dialogs::message(parent, m) == Dialogs::Result::OpenFolder)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace fw

/*
 * Builds and runs the program's save dialog. The start folder comes from the suggested name or the
 * documents folder, and the default suffix tracks the filter chosen. The chosen path comes back,
 * or an empty string.
 */
#include "SaveFileDialog.h"

#include "Dialogs.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace fw {

QString documentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Home is used both when the standard location is unknown and when that folder does not exist
    // on disk.
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

QString askSaveFile(QWidget* parent, const QString& title, const QString& objectName, const QString& filters,
                    const QString& suggestedName) {
    const QFileInfo suggested(suggestedName);
    // A bare name such as "Vendas.xlsx" opens in the documents folder; an absolute path opens in
    // its own folder.
    QFileDialog dialog(parent, title, suggested.isAbsolute() ? suggested.absolutePath() : documentsFolder(), filters);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // It asks before it writes over a file that is there.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // The suffix of the filter chosen: "(*.csv)" gives "csv".
    static const QRegularExpression suffix(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
    auto follow = [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffix.match(filter).captured(1)); };
    // The first filter sets the suffix before any choice is made; for the spreadsheet filters that
    // is "xlsx".
    follow(filters.section(QStringLiteral(";;"), 0, 0));
    // A filter without "(*.ext)" gives an empty capture, so no suffix is added for it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    dialog.selectFile(suggestedName);
    // An accepted dialog that reports no selected file still yields an empty string.
    if (Dialogs::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString askSpreadsheetFile(QWidget* parent, const QString& baseName) {
    // For baseName "Vendas" the suggestion is "Vendas - yyyy-MM-dd.xlsx", with today's date in ISO
    // form.
    return askSaveFile(parent, QStringLiteral("Exportar"), QStringLiteral("Exportar"),
                       QStringLiteral("Planilha do Excel (*.xlsx);;CSV separado por ponto e vírgula (*.csv)"),
                       baseName + QStringLiteral(" - ") + QDate::currentDate().toString(Qt::ISODate) +
                           QStringLiteral(".xlsx"));
}

} // namespace fw

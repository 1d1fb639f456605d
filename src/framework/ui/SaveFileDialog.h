#pragma once

#include <QString>

class QWidget;

namespace fw {

// Where the user chooses to save a file: a save dialog (its object name
// given, for the tests' seam) offering the suggested name, in its folder when
// it is a whole path, else in the user's documents folder (home without one). filters: "Name (*.ext);;Other (*.ext2)";
// the suffix follows the filter chosen. Empty when cancelled.
QString askSaveFile(QWidget* parent, const QString& title, const QString& objectName, const QString& filters,
                    const QString& suggestedName);

// The same for a spreadsheet: an Excel workbook or a CSV file; the suggested
// name gets the day's date and ".xlsx".
QString askSpreadsheetFile(QWidget* parent, const QString& baseName);

// The user's documents folder, or home when there is none.
QString documentsFolder();

} // namespace fw

#pragma once

#include <QString>

class QWidget;

namespace fw {

// Says where an exported file went and how many rows it holds (and how many
// texts were cut to fit a cell), with a button that opens its folder.
class ExportNotice {
public:
    static void show(QWidget* parent, const QString& path, int rows, int cutCells = 0);
    // The notice's text, as shown.
    static QString text(const QString& path, int rows, int cutCells);
};

} // namespace fw

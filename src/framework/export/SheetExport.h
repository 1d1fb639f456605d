#pragma once

#include "framework/db/Field.h"
#include "framework/db/Value.h"

#include <QString>
#include <functional>
#include <vector>

namespace fw {

// Rows of typed cells written to a spreadsheet: XLSX when the file name ends
// in ".xlsx", CSV otherwise. Whole numbers and amounts go as numbers (a
// decimal with two places as "R$ #.##0,00"), dates as dates shown
// dd/mm/aaaa, texts as texts with their line breaks; a bold, frozen heading
// row with the columns' titles and a filter on it. CSV is written as pt_BR
// spreadsheets open it without asking: ";" between fields, decimal comma,
// UTF-8 with its byte-order mark, quotes doubled, line breaks inside quotes.
// The file appears whole or not at all: written beside it under another name
// and put in its place at the end.
// A text that a spreadsheet would take for a formula (it begins with "=",
// "+", "-", "@", a tab or a carriage return) is written to the CSV behind an
// apostrophe, which spreadsheets show as text; the XLSX has it as a text
// cell already. A text longer than a cell may hold (32 767 characters) is
// cut there, ending in kCutMark.
class SheetExport {
public:
    struct Column {
        QString title;
        FieldType type = FieldType::String;
        int scale = 0;       // of a decimal
        int widthChars = 12; // a sensible width to open with
    };
    // Tells how far it got (rows done, of how many); false stops it.
    using Progress = std::function<bool(int done, int total)>;
    using RowAt = std::function<std::vector<Value>(int row)>;

    // False when stopped by the progress; throws UserError when the file
    // cannot be written. cutCells, when given, tells how many texts were cut.
    static bool write(const QString& path, const std::vector<Column>& columns, int rows, const RowAt& rowAt,
                      const Progress& progress = {}, int* cutCells = nullptr);

    // A text as a CSV field.
    static QString csvField(const QString& text);

    static constexpr int kCellLimit = 32767;
    static const QString kCutMark;
    // The text a cell can hold: whole, or cut with kCutMark at its end (and
    // counted in cut).
    static QString fitCell(const QString& text, int& cut);
};

} // namespace fw

#pragma once

#include <QString>

class QWidget;

namespace fw {

// Opens a help file at a keyword: an HTML file at the anchor of that name, any other file as the
// desktop opens it. Without a help file, the manual shipped with the program
// (the "manual" folder beside the executable, or where the package installs
// it) opens in a window of its own, on the page holding that anchor (the
// contents page for an empty keyword).
class Help {
public:
    static void show(QWidget* parent, const QString& helpFile, const QString& keyword);
    // The page of the shipped manual holding the anchor; its contents page
    // when none does; empty without a manual.
    static QString manualPage(const QString& keyword);
};

} // namespace fw

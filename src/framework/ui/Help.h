#pragma once

#include <QString>

class QWidget;

namespace fw {

// Opens the application's help file (Config.ini's "Arquivo HELP") at a
// keyword: an HTML file at the anchor of that name, any other file as the
// desktop opens it. Without a help file nothing happens.
class Help {
public:
    static void show(QWidget* parent, const QString& keyword);
};

} // namespace fw

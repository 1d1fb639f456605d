#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// A bar chart: for each category a bar per series. Made by the chart module
// (libvarnel-grafico.so), loaded the first time a window shows a chart, so
// the charting libraries are not loaded when the program starts.
class GraficoBarras {
public:
    struct Serie {
        QString nome;
        std::vector<double> valores; // one per category
    };

    virtual ~GraficoBarras() = default;
    // The chart's widget; its parent (given to cria) owns it, and it is this object.
    virtual QWidget* widget() = 0;
    // Replaces what the chart shows; the value axis starts at zero, in whole steps.
    virtual void mostra(const QString& titulo, const QStringList& categorias, const std::vector<Serie>& series) = 0;

    // A chart owned by parent, or null with the reason in error when the
    // module or a library it needs is missing.
    static GraficoBarras* cria(QWidget* parent, QString* error);

    // The module and the function it exports (C linkage) to make one.
    static constexpr const char* kModulo = "varnel-grafico";
    static constexpr const char* kFabrica = "varnel_cria_grafico_barras";
};

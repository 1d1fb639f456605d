/*
 * Draws a bar chart in a Qt Charts view, created for the program through an exported C function.
 * Each call to mostra builds a new chart: one bar set per series, one category per label, a value
 * axis sized to the largest value; it then swaps the chart in and deletes the previous one.
 */
#include "GraficoBarrasCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>
#include <algorithm>

GraficoBarrasCharts::GraficoBarrasCharts(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("grafico"));
    setRenderHint(QPainter::Antialiasing);
}

void GraficoBarrasCharts::mostra(const QString& titulo, const QStringList& categorias, const std::vector<Serie>& series) {
    auto* barras = new QBarSeries;
    double maior = 0;
    for (const Serie& s : series) {
        auto* conjunto = new QBarSet(s.nome);
        for (double v : s.valores) {
            *conjunto << v;
            maior = std::max(maior, v);
        }
        barras->append(conjunto);
    }
    auto* grafico = new QChart;
    grafico->addSeries(barras);
    grafico->setTitle(titulo);
    auto* eixoCategorias = new QBarCategoryAxis;
    eixoCategorias->append(categorias);
    // Many years side by side: upright labels, or each is cut to "...".
    if (categorias.size() > kCategoriasDeitadas) {
        eixoCategorias->setLabelsAngle(-90);
        eixoCategorias->setTruncateLabels(false);
    }
    grafico->addAxis(eixoCategorias, Qt::AlignBottom);
    barras->attachAxis(eixoCategorias);
    auto* eixo = new QValueAxis;
    // A floor of 1 keeps the axis from spanning 0 to 0 when every value is zero or there are none.
    eixo->setRange(0, std::max(maior, 1.0));
    eixo->applyNiceNumbers(); // whole steps, so no label repeats
    // For small maxima one tick per whole number: a maximum of 4 gives 5 ticks, labelled 0 to 4 by
    // the "%.0f" format.
    if (eixo->max() <= 5)
        eixo->setTickCount(int(eixo->max()) + 1);
    eixo->setLabelFormat(QStringLiteral("%.0f"));
    grafico->addAxis(eixo, Qt::AlignLeft);
    barras->attachAxis(eixo);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    // setChart releases the chart it replaces without deleting it, so the old one is deleted once
    // the new one is in place.
    QChart* antigo = chart();
    setChart(grafico);
    delete antigo;
}

// What the program calls, by name, once the module is loaded.
extern "C" Q_DECL_EXPORT GraficoBarras* varnel_cria_grafico_barras(QWidget* parent) {
    return new GraficoBarrasCharts(parent);
}

#pragma once

#include "reports/GraficoBarras.h"

#include <QChartView>

// The bar chart drawn with Qt Charts.
class GraficoBarrasCharts : public QChartView, public GraficoBarras {
    Q_OBJECT
public:
    explicit GraficoBarrasCharts(QWidget* parent);
    // Up to this many categories their labels lie flat under the bars.
    static constexpr int kCategoriasDeitadas = 12;

    QWidget* widget() override { return this; }
    void mostra(const QString& titulo, const QStringList& categorias, const std::vector<Serie>& series) override;
};

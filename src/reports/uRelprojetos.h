#pragma once

#include "framework/report/BandReport.h"

namespace fw {
class Dataset;
}

// "Relação de Projetos Cadastrados": one line per project of the report
// query, under the subtitle the report filter sets in qtipo, with the count
// of listed projects at the end and the page number at the foot of every page.
class TQrRelProjetos : public fw::BandReport {
    Q_OBJECT
public:
    static const QColor kBranco;
    static const QColor kCinza;

    // dados: the report query's rows, already open.
    explicit TQrRelProjetos(fw::Dataset& dados, QObject* parent = nullptr);
    ~TQrRelProjetos() override;

    fw::ReportBand* TitleBand1 = nullptr;
    fw::ReportBand* ColumnHeaderBand1 = nullptr;
    fw::ReportBand* DetailBand1 = nullptr;
    fw::ReportBand* SummaryBand1 = nullptr;
    fw::ReportBand* PageFooterBand1 = nullptr;
    fw::ReportElement* qtipo = nullptr;

    // Rows alternate white and light grey, the first one white.
    void DetailBand1BeforePrint(fw::ReportBand& band);
};

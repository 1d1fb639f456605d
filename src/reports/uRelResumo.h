#pragma once

#include "framework/report/BandReport.h"

// The summary by year and kind as a printed report: one line per group of
// the summary's statement, the page number at the foot of every page.
class TQrResumo : public fw::BandReport {
    Q_OBJECT
public:
    TQrResumo(fw::Dataset& dados, const QString& subtitulo, bool porSetor, QObject* parent = nullptr);
    ~TQrResumo() override;
};

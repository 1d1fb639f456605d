#pragma once

#include <QDate>
#include "framework/ui/FixedDialog.h"

#include <memory>

namespace Ui {
class TFrmCalend;
}

// The calendar in which a day is picked: one instance for the whole run,
// shown modally for each pick and always opening on today's date.
class TFrmCalend : public fw::FixedDialog {
    Q_OBJECT
public:
    explicit TFrmCalend(QWidget* parent = nullptr);
    ~TFrmCalend() override;

    Ui::TFrmCalend* ui() const { return ui_.get(); }

    QDate data() const { return data_; }
    void setData(const QDate& data);

    // The month steps keep the day, or fall to the last day of a shorter month;
    // the year steps keep month and day, 29 February becoming 28.
    static QDate mesAnterior(const QDate& d);
    static QDate proximoMes(const QDate& d);
    static QDate anoAnterior(const QDate& d);
    static QDate proximoAno(const QDate& d);

    void FormActivate();
    void Calendar1Change();
    void PrevMonthClick() { setData(mesAnterior(data_)); }
    void NextMonthClick() { setData(proximoMes(data_)); }
    void PrevYearClick() { setData(anoAnterior(data_)); }
    void NextYearClick() { setData(proximoAno(data_)); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preencheGrade();
    void celulaEscolhida(int row, int column);

    std::unique_ptr<Ui::TFrmCalend> ui_;
    QDate data_;
    bool preenchendo_ = false;
};

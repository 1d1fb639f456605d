/*
 * A month calendar dialog built around one date, data_. setData is the only way a new date takes
 * effect: it refills the seven-by-seven grid, with row 0 holding the weekday names and rows 1 to 6
 * the month's days, and it updates the month label. The month and year buttons send data_ through
 * the static step functions into setData. A day cell only changes the day, and the arrow keys are
 * caught by an event filter before the table sees them. While the grid is being filled,
 * preenchendo_ makes the table's own cell-change signals be ignored.
 */
#include "UCalend.h"

#include "framework/ui/StandardIcons.h"
#include "framework/ui/KeyPreview.h"
#include "ui_UCalend.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>

TFrmCalend::TFrmCalend(QWidget* parent) : fw::FixedDialog(parent), ui_(new Ui::TFrmCalend) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FrmCalend"));
    setFixedClientSize(QSize(323, 254));

    QTableWidget* grade = ui_->Calendar1;
    grade->setRowCount(7);
    grade->setColumnCount(7);
    grade->horizontalHeader()->hide();
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Cells are for display only; a day is chosen by moving the current cell, never by editing.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setTabKeyNavigation(false);
    grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter take the arrow keys first, so the table never moves its own current cell
    // onto a blank cell or out of the month.
    grade->installEventFilter(this);

    ui_->PrevYear->setIcon(fw::standardIcon(QStyle::SP_ArrowLeft));
    ui_->PrevMonth->setIcon(fw::standardIcon(QStyle::SP_ArrowLeft));
    ui_->NextMonth->setIcon(fw::standardIcon(QStyle::SP_ArrowRight));
    ui_->NextYear->setIcon(fw::standardIcon(QStyle::SP_ArrowRight));
    // Right-to-left puts the arrow icon after the text on the two forward buttons.
    ui_->NextMonth->setLayoutDirection(Qt::RightToLeft);
    ui_->NextYear->setLayoutDirection(Qt::RightToLeft);
    ui_->BtnOk->setIcon(fw::standardIcon(QStyle::SP_DialogOkButton));
    ui_->BtnCancel->setIcon(fw::standardIcon(QStyle::SP_DialogCancelButton));

    connect(ui_->PrevYear, &QPushButton::clicked, this, &TFrmCalend::PrevYearClick);
    connect(ui_->PrevMonth, &QPushButton::clicked, this, &TFrmCalend::PrevMonthClick);
    connect(ui_->NextMonth, &QPushButton::clicked, this, &TFrmCalend::NextMonthClick);
    connect(ui_->NextYear, &QPushButton::clicked, this, &TFrmCalend::NextYearClick);
    connect(ui_->BtnOk, &QPushButton::clicked, this, [this] { finish(QDialog::Accepted); });
    connect(ui_->BtnCancel, &QPushButton::clicked, this, [this] { finish(QDialog::Rejected); });
    connect(grade, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { celulaEscolhida(row, column); });
    fw::KeyPreview::install(this);

    setData(QDate::currentDate()); // the label shows the month from the start
}

TFrmCalend::~TFrmCalend() = default;

void TFrmCalend::showEvent(QShowEvent* event) {
    fw::FixedDialog::showEvent(event);
    // Each showing starts again on today, whatever was picked the time before.
    FormActivate();
}

void TFrmCalend::FormActivate() {
    setData(QDate::currentDate());
    ui_->Calendar1->setFocus();
}

void TFrmCalend::setData(const QDate& data) {
    // An invalid date leaves data_, the grid and the label unchanged.
    if (!data.isValid())
        return;
    data_ = data;
    preencheGrade();
    Calendar1Change();
}

void TFrmCalend::Calendar1Change() {
    const QLocale local;
    ui_->Label1->setText(local.monthName(data_.month(), QLocale::LongFormat) + QLatin1Char(',') +
                         QString::number(data_.year()));
}

namespace {
// Column of a date's weekday, weeks starting on Sunday.
int colunaDe(const QDate& d) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Sunday maps to column 0 and Monday to
    // column 1.
    return d.dayOfWeek() % 7;
}
} // namespace

void TFrmCalend::preencheGrade() {
    preenchendo_ = true;
    QTableWidget* grade = ui_->Calendar1;
    const QLocale local;
    for (int c = 0; c < 7; ++c) {
        // dayName uses the same 1 to 7 numbering, so column 0 asks for 7, which is Sunday.
        auto* titulo = new QTableWidgetItem(local.dayName(c == 0 ? 7 : c, QLocale::ShortFormat));
        titulo->setFlags(Qt::ItemIsEnabled);
        titulo->setTextAlignment(Qt::AlignCenter);
        grade->setItem(0, c, titulo);
    }
    const QDate primeiro(data_.year(), data_.month(), 1);
    const int inicio = colunaDe(primeiro);
    // Six rows of seven always fit a month: at most 6 blank cells before the 1st plus 31 days is
    // 37. With the 1st on a Wednesday, inicio is 3, cells 0 to 2 stay blank and cell 3 holds day
    // 1.
    for (int cell = 0; cell < 42; ++cell) {
        const int dia = cell - inicio + 1;
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        if (dia >= 1 && dia <= data_.daysInMonth()) {
            item->setText(QString::number(dia));
            // celulaEscolhida reads the day number stored here; blank cells store none, so they
            // read as 0.
            item->setData(Qt::UserRole, dia);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            item->setFlags(Qt::NoItemFlags); // outside the month: blank, not selectable
        }
        grade->setItem(1 + cell / 7, cell % 7, item);
    }
    // Continuing the example, day 15 is cell 3 + 14 = 17, which is row 1 + 17/7 = 3 and column
    // 17%7 = 3. Setting the current cell fires currentCellChanged, and preenchendo_ makes
    // celulaEscolhida ignore it.
    const int cell = inicio + data_.day() - 1;
    grade->setCurrentCell(1 + cell / 7, cell % 7);
    preenchendo_ = false;
}

void TFrmCalend::celulaEscolhida(int row, int column) {
    if (preenchendo_)
        return;
    const QTableWidgetItem* item = ui_->Calendar1->item(row, column);
    const int dia = item ? item->data(Qt::UserRole).toInt() : 0;
    if (dia <= 0) { // a blank cell or a weekday name: stay on the current day
        // Refilling puts the current cell back on data_'s day, and preenchendo_ keeps that move
        // from coming back here.
        preencheGrade();
        return;
    }
    // Year and month stay the same and only the day changes, so the grid is not refilled.
    data_ = QDate(data_.year(), data_.month(), dia);
    Calendar1Change();
}

bool TFrmCalend::eventFilter(QObject* watched, QEvent* event) {
    // Arrow keys move day by day within the shown month.
    if (watched == ui_->Calendar1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int passo = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : key == Qt::Key_Up ? -7 : key == Qt::Key_Down ? 7 : 0;
        if (passo != 0) {
            const QDate alvo = data_.addDays(passo);
            // A step that leaves the month, such as Up from day 3, is dropped, but the key is
            // still consumed so the table does not move either.
            if (alvo.month() == data_.month())
                setData(alvo);
            return true;
        }
    }
    return fw::FixedDialog::eventFilter(watched, event);
}

QDate TFrmCalend::mesAnterior(const QDate& d) {
    // The day before the 1st falls in the previous month. From the 31st, when the month before has
    // 30 days, the day is capped to 30.
    const QDate alvo = QDate(d.year(), d.month(), 1).addDays(-1);
    return QDate(alvo.year(), alvo.month(), std::min(d.day(), alvo.daysInMonth()));
}

QDate TFrmCalend::proximoMes(const QDate& d) {
    // The day after the last one falls in the next month. From 31 January the day becomes min(31,
    // 28 or 29).
    const QDate alvo = QDate(d.year(), d.month(), d.daysInMonth()).addDays(1);
    return QDate(alvo.year(), alvo.month(), std::min(d.day(), alvo.daysInMonth()));
}

namespace {
QDate mudaAno(const QDate& d, int anos) {
    // The 29th of February has no match in a common year, and an invalid QDate would be ignored by
    // setData.
    const int dia = d.month() == 2 && d.day() == 29 ? 28 : d.day();
    return QDate(d.year() + anos, d.month(), dia);
}
} // namespace

QDate TFrmCalend::anoAnterior(const QDate& d) {
    return mudaAno(d, -1);
}

QDate TFrmCalend::proximoAno(const QDate& d) {
    return mudaAno(d, 1);
}

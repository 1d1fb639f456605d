/*
 * Implements the date box: a line edit read as a date in several written forms, with a calendar
 * popup opened from a trailing icon or Alt+Down. date() is the one parser and setDate() writes the
 * locale's short form. A calendar pick and the end of typing both go through setDate(), so a valid
 * date ends up in that form. The popup and its calendar are built once in the constructor and
 * reused on every opening.
 */
#include "DateBox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace fw {

namespace {

// A small calendar page for the drop-down button, drawn once per process.
QIcon drawCalendarIcon() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(1, 2, 13, 12);
    g.fillRect(2, 3, 12, 3, QColor(160, 30, 30));
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            g.fillRect(x, y, 2, 1, QColor(60, 60, 60));
    return QIcon(p);
}

QIcon calendarIcon() {
    // A function-local static, so the pixmap is painted on the first call only and every box
    // shares that icon.
    static const QIcon icon = drawCalendarIcon();
    return icon;
}

} // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    QAction* openCalendar = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    openCalendar->setObjectName(QStringLiteral("abreCalendario"));
    openCalendar->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    connect(openCalendar, &QAction::triggered, this, &DateBox::showCalendar);
    // A date typed with a two-digit year is shown back with its four digits.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const QDate d = date();
        // Rewrites the text only when it differs from the short form: "5/3/25" is read as 2025 and
        // shown again through setDate, while unreadable text is left as typed.
        if (d.isValid() && text().trimmed() != QLocale().toString(d, QLocale::ShortFormat))
            setDate(d);
    });

    // Qt::Popup makes the window close when a click lands outside it, and as a child of the box it
    // is destroyed with the box.
    popup_ = new QWidget(this, Qt::Popup);
    auto layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(1, 1, 1, 1);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar_);
    // activated covers Enter and double-click, clicked a single click; both set the date, close
    // the popup and give the focus back to the box.
    connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& d) {
        setDate(d);
        popup_->hide();
        setFocus();
    });
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        setDate(d);
        popup_->hide();
        setFocus();
    });
}

QDate DateBox::date() const {
    const QString t = text().trimmed();
    if (t.isEmpty())
        return QDate();
    const QLocale loc;
    QDate d = loc.toDate(t, QLocale::ShortFormat);
    if (!d.isValid())
        d = loc.toDate(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid()) {
        // A two-digit year, as the workstations' regional settings read it:
        // 00 to 29 in this century, 30 to 99 in the last one.
        static const QRegularExpression twoDigitYear(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2}$"));
        if (twoDigitYear.match(t).hasMatch()) {
            d = loc.toDate(t, QStringLiteral("d/M/yy")); // Qt puts it in 1900-1999
            // Worked: "5/3/25" gives 1925, then 2025; "5/3/45" stays 1945.
            if (d.isValid() && d.year() < 1930)
                d = d.addYears(100);
        }
    }
    return d;
}

void DateBox::setDate(const QDate& date) {
    setText(date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString());
}

void DateBox::showCalendar() {
    const QDate d = date();
    calendar_->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    popup_->adjustSize();
    // Sized before it is shown, then placed at the box's bottom-left corner in screen coordinates.
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus();
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    // Alt+Down opens the calendar and is not passed on to the line edit.
    if ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_Down) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace fw

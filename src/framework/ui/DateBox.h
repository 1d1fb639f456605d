#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace fw {

// A date box that can be typed into, picked from a calendar drop-down, or
// left empty. Text that is not a date in the locale's short form counts as
// empty.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    QDate date() const; // invalid when empty or not a date
    bool hasDate() const { return date().isValid(); }
    void setDate(const QDate& date); // an invalid date empties the box

    // Opens the calendar under the box, on the box's date or today.
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace fw

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace fw {

// The text of a statement held as lines, rebuilt line by line by its user.
// Every change tells the owner, which closes and unprepares its statement.
class SqlLines {
public:
    explicit SqlLines(std::function<void()> onChange = {}) : onChange_(std::move(onChange)) {}

    void clear();
    void add(const QString& line);
    void setText(const QStringList& lines);
    int count() const { return int(lines_.size()); }
    const QString& at(int i) const { return lines_.at(i); }
    const QStringList& lines() const { return lines_; }
    QString text() const { return lines_.join(QLatin1Char('\n')); }

private:
    QStringList lines_;
    std::function<void()> onChange_;
};

} // namespace fw

/*
 * Each edit replaces or extends the held lines, then calls the change callback if one was set.
 */
#include "SqlLines.h"

namespace fw {

void SqlLines::clear() {
    lines_.clear();
    if (onChange_)
        onChange_();
}

void SqlLines::add(const QString& line) {
    lines_ << line;
    if (onChange_)
        onChange_();
}

void SqlLines::setText(const QStringList& lines) {
    lines_ = lines;
    if (onChange_)
        onChange_();
}

} // namespace fw

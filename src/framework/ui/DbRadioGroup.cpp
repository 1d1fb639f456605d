/*
 * Shows a field's integer value as a set of radio buttons the user cannot change. setItems builds
 * the buttons in a grid and pairs each with a value by position, and the FieldLink's refresh
 * checks each button whose value matches the field.
 */
#include "DbRadioGroup.h"

#include "FieldLink.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace fw {

DbRadioGroup::DbRadioGroup(QWidget* parent) : QGroupBox(parent), link_(new FieldLink(this, [this] { refresh(); })) {
    setFocusPolicy(Qt::TabFocus);
}

void DbRadioGroup::setItems(const QStringList& items, const QList<int>& values, int columns) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 2, 8, 2);
    auto* group = new QButtonGroup(this);
    group->setExclusive(false); // checked from the field only
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setAttribute(Qt::WA_TransparentForMouseEvents); // read-only
        b->setFocusPolicy(Qt::NoFocus);
        group->addButton(b, i);
        // Buttons fill row by row: with 3 columns, item 4 goes to row 1, column 1.
        grid->addWidget(b, i / columns, i % columns);
        buttons_ << b;
    }
    values_ = values;
    refresh();
}

void DbRadioGroup::bind(Dataset* dataset, const QString& fieldName) {
    link_->bind(dataset, fieldName);
}

int DbRadioGroup::checkedIndex() const {
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return i;
    return -1;
}

void DbRadioGroup::refresh() {
    const Value v = link_->value();
    // A null field becomes -1, so no button is checked unless -1 is one of the listed values.
    const int value = v.isNull() ? -1 : int(v.toInt64());
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(i < values_.size() && values_[i] == value);
}

} // namespace fw

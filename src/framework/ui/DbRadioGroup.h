#pragma once

#include <QGroupBox>
#include <QList>

class QRadioButton;

namespace fw {

class Dataset;
class FieldLink;

// A group of choices bound to a field: the item whose value equals the
// field's is checked. Shown only here; the field is set by the program.
class DbRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget* parent = nullptr);

    // Items laid out in the given number of columns, with the values they stand for.
    void setItems(const QStringList& items, const QList<int>& values, int columns);
    void bind(Dataset* dataset, const QString& fieldName);
    int checkedIndex() const;
    QList<QRadioButton*> buttons() const { return buttons_; }

private:
    void refresh();
    FieldLink* link_;
    QList<QRadioButton*> buttons_;
    QList<int> values_;
};

} // namespace fw

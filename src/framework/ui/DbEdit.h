#pragma once

#include <QLineEdit>

namespace fw {

class Dataset;
class FieldLink;

// An edit box bound to a field of a dataset: it shows the current row's value
// and, while the dataset edits or inserts, writes what is typed into the
// field. Numbers are typed in the locale's form; text that is not a valid
// value for the field stays in the box and is reported by invalidText().
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& fieldName);
    QString fieldName() const;
    // The typed text when it is no value of the field; empty otherwise.
    QString invalidText() const { return invalid_; }

protected:
    // The numeric keypad's decimal key types the locale's decimal point in an
    // amount box, whatever the keyboard layout sends.
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // The text the box shows changed, whether typed or from the dataset.
    void fieldTextChanged();

private:
    void refresh();
    void typed(const QString& text);

    FieldLink* link_;
    QString invalid_;
};

} // namespace fw

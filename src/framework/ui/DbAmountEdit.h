#pragma once

#include <QLineEdit>
#include <vector>

namespace fw {

class Dataset;
class FieldLink;

// An amount box bound to a decimal field of a dataset, as finance programs
// have: right-aligned, the thousands separators placed as the person types
// ("1.500,25" in pt_BR), the caret kept beside the digit it was at. How many
// digits go before and after the decimal comma comes from the field's
// declared precision and scale. Text the field cannot keep stays in the box
// as typed, is told in words (refusal(), the box's tooltip) and leaves the
// field as it was; an empty box is a null.
//
// A point the person types is kept where typed and the box then groups
// nothing: "1500.25" is no amount (the point is no decimal comma here), and
// "1.500,25" typed in full is read as written.
class DbAmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbAmountEdit(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& fieldName);
    QString fieldName() const;

    // The shape of the field: NUMERIC(15,2) holds 13 digits before the comma and 2 after.
    int integerDigits() const;
    int decimals() const;
    // An amount of that shape, as an example in words: "1.500,25".
    QString example() const;

    // The text shown when the field cannot keep it; empty otherwise.
    QString invalidText() const { return invalid_; }
    // Why, in words; empty when the text is an amount or nothing.
    QString refusal() const { return refusal_; }

signals:
    // The text the box shows changed, whether typed or from the dataset.
    void fieldTextChanged();

protected:
    // Backspace and Delete over a separator take the digit beside it; the
    // numeric keypad's decimal key types the decimal comma, whatever the
    // keyboard layout sends.
    void keyPressEvent(QKeyEvent* event) override;
    // An amount typed in full with its points becomes the box's own, so
    // later typing regroups it.
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    void edited(const QString& now);
    void textReplaced();
    // Shows the typed text (the box's separators left out) with the caret
    // after `caret` of its characters.
    void display(const QString& typed, int caret);
    void read();
    QString typedText() const;

    FieldLink* link_;
    QString shown_;
    std::vector<bool> separator_; // which characters of shown_ the box put there
    int lastKey_ = 0;
    bool hadSelection_ = false;
    QString invalid_;
    QString refusal_;
};

} // namespace fw

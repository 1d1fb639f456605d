#pragma once

#include <QLineEdit>

namespace fw {

// An edit box with an edit mask written as the database forms keep them:
// "9999999/9999-99;0;_". "9" takes a digit, "a" a letter or digit, every
// position may stay blank; ";0" leaves the mask's separators out of the
// value, ";1" keeps them; the last part is the character shown for a blank.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);

    void setEditMask(const QString& mask);

    // The value as typed: blank positions read as blanks, trailing blanks dropped
    // (with ";1" the value keeps its separators and its blanks).
    QString value() const;
    // Fills the input positions from a value of the same form.
    void setValue(const QString& value);

    // A password box: each character shows as the echo and only what was typed
    // is shown (a mask would echo every position, typed or blank); the mask's
    // character classes and length still hold.
    void setPasswordEcho();

private:
    QString mask_;
    QString pattern_; // input and literal positions, Qt's notation
    bool keepLiterals_ = false;
    bool password_ = false;
};

} // namespace fw

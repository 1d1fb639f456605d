#pragma once

#include <QDialog>

namespace fw {

// A modal window of fixed size without border icons, left only through its
// own buttons: the window manager's close is refused and Esc does nothing
// unless the window gives it a meaning.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    explicit FixedDialog(QWidget* parent = nullptr);

protected:
    void setFixedClientSize(const QSize& size);
    // Closes the window with a result: the only way out.
    void finish(int result);
    // What Esc does; nothing by default.
    virtual void escapePressed() {}

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool finishing_ = false;
};

} // namespace fw

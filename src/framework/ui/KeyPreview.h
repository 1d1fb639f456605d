#pragma once

#include <QObject>

class QWidget;

namespace fw {

// Makes Enter behave like Tab in a data-entry window: the focus moves to the
// next control in tab order and the key is swallowed. On a focused button
// Enter presses the button. Memo boxes included, as the staff expect.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Installs itself on the form and on every control inside it.
    static KeyPreview* install(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyPreview(QWidget* form);
    QWidget* form_;
};

} // namespace fw

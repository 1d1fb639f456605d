#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace fw {

// F1 anywhere opens the manual at the topic of the window that has the
// focus: each window names its topic (an anchor of the manual) with
// setTopic. A window that handles F1 itself names none.
class HelpKey : public QObject {
    Q_OBJECT
public:
    // Watches the whole application while the owner lives; helpFile gives
    // the help file Config.ini names (empty: the shipped manual).
    static void install(QObject* owner, std::function<QString()> helpFile);
    static void setTopic(QWidget* window, const QString& keyword);
    // The topic of the window holding the widget; null when it names none.
    static QVariant topicOf(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpKey(QObject* owner, std::function<QString()> helpFile);
    std::function<QString()> helpFile_;
};

} // namespace fw

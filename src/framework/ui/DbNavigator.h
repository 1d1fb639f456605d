#pragma once

#include <QWidget>

class QToolButton;

namespace fw {

class Dataset;

// First, prior, next and last over a dataset; the ends disable their buttons.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DbNavigator(QWidget* parent = nullptr);
    void setDataset(Dataset* dataset);

    QToolButton* firstButton() const { return first_; }
    QToolButton* lastButton() const { return last_; }

private:
    void refresh();
    void run(void (*step)(Dataset&));

    Dataset* dataset_ = nullptr;
    QToolButton* first_;
    QToolButton* prior_;
    QToolButton* next_;
    QToolButton* last_;
};

} // namespace fw

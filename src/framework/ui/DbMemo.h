#pragma once

#include <QPlainTextEdit>

namespace fw {

class Dataset;
class FieldLink;

// A memo box bound to a text field: lines as stored, written while editing.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    void bind(Dataset* dataset, const QString& fieldName);

private:
    void refresh();
    FieldLink* link_;
    bool refreshing_ = false;
};

} // namespace fw

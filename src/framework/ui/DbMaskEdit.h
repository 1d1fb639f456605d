#pragma once

#include "MaskEdit.h"

namespace fw {

class Dataset;
class FieldLink;

// A masked edit bound to a text field: the field holds the mask's value
// (with ";0", the digits without the separators).
class DbMaskEdit : public MaskEdit {
    Q_OBJECT
public:
    explicit DbMaskEdit(QWidget* parent = nullptr);
    void bind(Dataset* dataset, const QString& fieldName);

private:
    void refresh();
    FieldLink* link_;
};

} // namespace fw

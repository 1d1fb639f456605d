#pragma once

#include <QWidget>

namespace fw {

class BandReport;

// One page of a laid-out report drawn at a zoom (1.0: the paper's real size
// on the screen), painted when it is shown.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(const BandReport& report, QWidget* parent = nullptr);

    int page() const { return page_; }
    void setPage(int page);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const BandReport& report_;
    int page_ = 0;
    double zoom_ = 1.0;
};

} // namespace fw

#include "DbNavigator.h"

#include "StandardIcons.h"
#include "ErrorGuard.h"
#include "framework/db/Dataset.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace fw {

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto make = [this, row](QStyle::StandardPixmap icon, const QString& tip, void (*step)(Dataset&)) {
        auto* b = new QToolButton(this);
        b->setIcon(standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(b, &QToolButton::clicked, this, [this, step] { run(step); });
        row->addWidget(b);
        return b;
    };
    // Plain functions rather than member pointers: GCC 12's -fsanitize=vptr
    // misreads a member-pointer call made inside a lambda.
    first_ = make(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"), [](Dataset& d) { d.first(); });
    prior_ = make(QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"), [](Dataset& d) { d.prior(); });
    next_ = make(QStyle::SP_MediaSeekForward, QStringLiteral("Próximo"), [](Dataset& d) { d.next(); });
    last_ = make(QStyle::SP_MediaSkipForward, QStringLiteral("Último"), [](Dataset& d) { d.last(); });
    refresh();
}

void DbNavigator::setDataset(Dataset* dataset) {
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_) {
        connect(dataset_, &Dataset::currentChanged, this, &DbNavigator::refresh);
        connect(dataset_, &Dataset::stateChanged, this, &DbNavigator::refresh);
        connect(dataset_, &Dataset::rowsReset, this, &DbNavigator::refresh);
    }
    refresh();
}

void DbNavigator::run(void (*step)(Dataset&)) {
    if (dataset_)
        guarded(this, [this, step] { step(*dataset_); });
    refresh();
}

void DbNavigator::refresh() {
    const bool browsing = dataset_ && dataset_->state() == Dataset::State::Browse && dataset_->recNo() >= 0;
    // A list browsed by key may hold rows from the middle on: its first row
    // held is the first only when the window starts at the result's start.
    const bool atFirst = !browsing || (dataset_->recNo() == 0 && dataset_->atStart());
    // The end is known only once the last row has been read; until then "next" stays on.
    const bool atLast = !browsing || (dataset_->allFetched() && dataset_->recNo() == dataset_->fetchedCount() - 1);
    first_->setEnabled(!atFirst);
    prior_->setEnabled(!atFirst);
    next_->setEnabled(!atLast);
    last_->setEnabled(!atLast);
}

} // namespace fw

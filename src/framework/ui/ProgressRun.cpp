/*
 * Wraps a job in a QProgressDialog whose range is reset at every report. The job gets a callback
 * that reports progress and returns false once Cancelar is pressed.
 */
#include "ProgressRun.h"

#include <QProgressDialog>

namespace fw {

bool runWithProgress(QWidget* parent, const QString& title, const QString& caption,
                     const std::function<bool(const Progress&)>& job) {
    QProgressDialog progress(caption, QStringLiteral("Cancelar"), 0, 1, parent);
    progress.setObjectName(QStringLiteral("Progresso"));
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // With auto-reset off, reaching done == total does not reset and hide the dialog before the
    // job returns.
    progress.setAutoReset(false);
    return job([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done); // a window-modal progress answers its Cancel here
        return !progress.wasCanceled();
    });
}

} // namespace fw

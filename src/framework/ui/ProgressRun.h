#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace fw {

// Tells how far a long job got (done, of how many); false stops it.
using Progress = std::function<bool(int done, int total)>;

// Runs a job that reports its progress, with a window-modal progress window
// (shown only when the job lasts more than half a second) whose "Cancelar"
// stops it. Returns what the job returns: false when it was stopped.
bool runWithProgress(QWidget* parent, const QString& title, const QString& caption,
                     const std::function<bool(const Progress&)>& job);

} // namespace fw

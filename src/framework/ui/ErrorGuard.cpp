#include "ErrorGuard.h"

#include "Dialogs.h"
#include "framework/db/DbError.h"

#include <QApplication>
#include <QString>

namespace fw {

bool guarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const UserError& e) {
        Dialogs::error(parent, e.message());
    } catch (const DbError& e) {
        Dialogs::error(parent, e.message());
    } catch (const std::exception& e) {
        Dialogs::error(parent, QString::fromLocal8Bit(e.what()));
    }
    // A wait cursor set by the abandoned handler must not outlive it.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    return false;
}

} // namespace fw

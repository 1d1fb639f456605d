/*
 * Caches each standard icon by its enum value in a process-wide hash, asking the style only on the
 * first request.
 */
#include "StandardIcons.h"

#include <QApplication>
#include <QHash>

namespace fw {

QIcon standardIcon(QStyle::StandardPixmap which) {
    static QHash<int, QIcon> icons;
    auto it = icons.constFind(int(which));
    if (it == icons.constEnd())
        it = icons.insert(int(which), QApplication::style()->standardIcon(which));
    return *it;
}

} // namespace fw

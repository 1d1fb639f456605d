#pragma once

#include <QIcon>
#include <QStyle>

namespace fw {

// The application style's standard icons, looked up once per process: every
// window's buttons show the same few, and finding them in the icon theme
// again for each window cost more than the rest of making the window.
QIcon standardIcon(QStyle::StandardPixmap which);

} // namespace fw

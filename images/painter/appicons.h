// The programs' launcher icons, painted at every size the icon theme asks for
// so small sizes are drawn for their size, not scaled down.
#pragma once

#include <QImage>
#include <vector>

namespace imagetool {

struct AppIcon {
    const char *name; // the icon name the desktop files use
    void (*paint)(QPainter &painter, qreal side);
};

const std::vector<AppIcon> &appIcons();
// The sizes of the hicolor theme's apps folders we fill.
const std::vector<int> &appIconSizes();

QImage renderIcon(const AppIcon &icon, int side);

} // namespace imagetool

#pragma once

#include <QImage>
#include <QSize>
#include <vector>

class QPainter;

namespace imagetool {

// Everything is painted in widget pixels (the size the style sheet shows the
// image at) and written at twice that, so that the high-DPI window stays sharp;
// at 1x Qt scales the style-sheet images down smoothly.
constexpr int kPixelRatio = 2;

struct SkinImage {
    const char *fileName; // exactly as the style sheets name it
    QSize widgetSize;     // the widget it dresses
    void (*paint)(QPainter &painter, const QSizeF &size);
};

const std::vector<SkinImage> &catalogue();

// The finished bitmap, kPixelRatio times widgetSize. JPEG names get an opaque
// image since the format has no alpha channel.
QImage render(const SkinImage &image);

} // namespace imagetool

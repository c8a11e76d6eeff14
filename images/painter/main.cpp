// drawimages <folder>: paints every skin image of the tuner, updater and
// channel tool and writes it into <folder> under the name the style sheets use.
// drawimages --icons <folder>: paints the launcher icons into an icon theme
// layout, <folder>/<N>x<N>/apps/<name>.png.
#include "images/painter/appicons.h"
#include "images/painter/catalogue.h"
#include "images/painter/pngfile.h"

#include <QDir>
#include <QImageWriter>
#include <cstdio>

namespace {

// Renders every icon at every listed size into <theme>/<N>x<N>/apps/<name>.png, creating the
// folders as needed. A failed folder or write is reported and counted, the remaining icons are
// still drawn, and any failure makes it return 1.
int drawIcons(const QDir &theme)
{
    int failures = 0;
    for (const imagetool::AppIcon &icon : imagetool::appIcons()) {
        for (const int side : imagetool::appIconSizes()) {
            const QString folder = theme.filePath(QStringLiteral("%1x%1/apps").arg(side));
            const QString path = folder + QLatin1Char('/') + QString::fromLatin1(icon.name) + ".png";
            if (!QDir().mkpath(folder)
                || !imagetool::writeUnfilteredPng(imagetool::renderIcon(icon, side), path)) {
                std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // This form is checked before the argument count, so with three arguments only --icons is
    // accepted; any other three-argument call gets the usage text and 2.
    if (argc == 3 && QByteArray(argv[1]) == "--icons")
        return drawIcons(QDir(QString::fromLocal8Bit(argv[2])));
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder> | --icons <theme folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // A missing folder is created with its parents. If that fails, the program exits with 1 before
    // painting anything.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    int failures = 0;
    // Each catalogue entry is rendered and written. A failure is reported and counted but does not
    // stop the remaining images.
    for (const imagetool::SkinImage &image : imagetool::catalogue()) {
        const QString path = folder.filePath(QString::fromLatin1(image.fileName));
        const QImage bitmap = imagetool::render(image);
        // JPEG names go through QImageWriter at quality 95; render has already made these images
        // opaque.
        if (path.endsWith(QLatin1String(".jpg"))) {
            QImageWriter writer(path);
            writer.setFormat("jpeg");
            writer.setQuality(95);
            writer.setOptimizedWrite(true);
            if (!writer.write(bitmap)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
                ++failures;
                continue;
            }
        } else if (!imagetool::writeUnfilteredPng(bitmap, path)) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
            ++failures;
            continue;
        }
        // Only written images are listed, at their pixel size of twice the widget size, for
        // example tabsetting.png as 164 x 180.
        std::printf("%-20s %4d x %-4d\n", image.fileName, bitmap.width(), bitmap.height());
    }
    // Exits with 1 if any image failed and 0 otherwise; 2 is kept for usage errors.
    return failures == 0 ? 0 : 1;
}

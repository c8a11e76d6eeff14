// drawimages <folder>: paints every skin image of the tuner, updater and
// channel tool and writes it into <folder> under the name the style sheets use.
#include "images/painter/catalogue.h"
#include "images/painter/pngfile.h"

#include <QDir>
#include <QImageWriter>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    int failures = 0;
    for (const imagetool::SkinImage &image : imagetool::catalogue()) {
        const QString path = folder.filePath(QString::fromLatin1(image.fileName));
        const QImage bitmap = imagetool::render(image);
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
        std::printf("%-20s %4d x %-4d\n", image.fileName, bitmap.width(), bitmap.height());
    }
    return failures == 0 ? 0 : 1;
}

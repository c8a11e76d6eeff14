#include "images/painter/catalogue.h"

#include "images/painter/drawings.h"

#include <QPainter>

namespace imagetool {

const std::vector<SkinImage> &catalogue()
{
    static const std::vector<SkinImage> images = {
        // Left-bar navigation tabs (82 x 90 tool buttons, border-image).
        {"tabsetting.png", {82, 90}, paintTabSettingSelected},
        {"tabsetting1.jpg", {82, 90}, paintTabSettingIdle},
        {"tabshow.png", {82, 90}, paintTabShowSelected},
        {"tabshow1.jpg", {82, 90}, paintTabShowIdle},
        {"tabmessage.png", {82, 90}, paintTabMessageSelected},
        {"tabmessage1.png", {82, 90}, paintTabMessageIdle},
        // Connection lamps of the left bar (41 x 41) and the status list.
        {"LedGrayThree.png", {41, 41}, paintLedGrayThree},
        {"LedRedThree.png", {41, 41}, paintLedRedThree},
        {"LedGreenThree.png", {41, 41}, paintLedGreenThree},
        // Button lamps (31 x 29 / 31 x 31) and fault-code lamps.
        {"LEDGrayG.png", {31, 31}, paintLedGrayG},
        {"LedGreen.png", {31, 31}, paintLedGreen},
        {"LedRed.png", {31, 31}, paintLedRed},
        // Steering-angle dial behind the arc gauge and the six axis cards.
        {"YibIAO.png", {251, 251}, paintSteeringDial},
        {"tab2yibiao.png", {201, 171}, paintAxisGaugeCard},
        {"tab3line.png", {211, 55}, paintRowLine},
        {"ForIn.png", {480, 80}, paintSteeringRangePanel},
        {"System.png", {90, 31}, paintSystemBadge},
        // Title-bar glyphs: tuner and updater (21 x 16), channel tool (16 x 16).
        {"1111.png", {21, 16}, paintMinimiseGlyph},
        {"delete.png", {21, 16}, paintCloseGlyph},
        {"minimize.png", {16, 16}, paintMinimiseRound},
        {"close.png", {16, 16}, paintCloseRound},
        // Updater push buttons (161 x 36): normal and pressed.
        {"redone.png", {161, 36}, paintRedButton},
        {"redtwo.png", {161, 36}, paintRedButtonPressed},
    };
    return images;
}

QImage render(const SkinImage &image)
{
    QImage canvas(image.widgetSize * kPixelRatio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(kPixelRatio);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        image.paint(painter, QSizeF(image.widgetSize));
    }
    canvas.setDevicePixelRatio(1);
    if (QByteArray(image.fileName).endsWith(".jpg"))
        return canvas.convertToFormat(QImage::Format_RGB32);
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

} // namespace imagetool

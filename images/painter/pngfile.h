#pragma once

#include <QString>

class QImage;

namespace imagetool {

// Writes `image` as an 8-bit RGBA PNG whose rows carry no prediction filter.
// The skin pictures are flat-shaded art, so prediction hardly shrinks them,
// while undoing it (Paeth above all) was most of the time the tuner spent
// decoding them when its window first styles its controls. Returns false
// when the file cannot be written.
bool writeUnfilteredPng(const QImage &image, const QString &path);

} // namespace imagetool

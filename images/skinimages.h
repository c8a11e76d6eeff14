// The drawn images every window's style sheets name (":/close.png", ...).
#pragma once

namespace images {

// Makes the images reachable as resources; call once before building a form.
void registerSkinImages();

} // namespace images

#include "images/skinimages.h"

#include <QtGlobal>

// Outside any namespace: the resource's initialiser is a global function.
static void initSkinResource()
{
    Q_INIT_RESOURCE(skin);
}

namespace images {

void registerSkinImages()
{
    initSkinResource();
}

} // namespace images

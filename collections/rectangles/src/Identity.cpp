/*
 * Defines what the plug-in tells of itself: identifier, kind, record size, texts, and the
 * functions that set up and free each object's list.
 */
#include "RectangleActions.h"
#include "kestrel/Plugin.h"
#include "kestrel/collections/RectangleCollection.h"

namespace kestrel {

// The kind must differ from the point collection's, as both share one identifier.
const PluginDefinition kPlugin = {
    kCollectionIdentifier,
    ObjectKind::RectangleCollection,
    sizeof(RectangleCollectionRecord),
    "Kestrel-Collection of 2D rectangles",
    "Collection of 2D rectangles for use as parameter and return value",
    rectangles::createList,
    rectangles::destroyList,
    nullptr,
    nullptr,  // no Kestrel to report errors through
};

}  // namespace kestrel

/*
 * Describes the point collection to the host: its identifier, texts, record size and the routines
 * that set up and tear down its list. Rectangle collections bear the same identifier, so the kind
 * is what tells the two apart.
 */
#include "PointActions.h"
#include "kestrel/Plugin.h"
#include "kestrel/collections/PointCollection.h"

namespace kestrel {

const PluginDefinition kPlugin = {
    kCollectionIdentifier,
    ObjectKind::PointCollection,
    sizeof(PointCollectionRecord),
    "Kestrel-Collection of 2D points",
    "Collection of 2D points for use as parameter and return value",
    points::createList,
    points::destroyList,
    nullptr,
    nullptr,  // no Kestrel to report errors through
};

}  // namespace kestrel

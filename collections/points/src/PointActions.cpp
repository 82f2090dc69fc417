/*
 * Runs the point collection's condition, actions and expressions on the linked list kept in the
 * object's own record. Every routine but the condition reaches that list through one accessor, and
 * the shared list templates do the work on it. createList must come first, since the others rely
 * on the pointers and count it sets.
 */
#include "PointActions.h"

#include "CollectionList.h"
#include "kestrel/collections/PointCollection.h"
#include "kestrel/collections/PointAces.h"

namespace kestrel::points {
namespace {

ListPayload<PointNode>& listOf(RunObject& object) { return payloadOf<PointCollectionRecord>(object).list; }

}  // namespace

bool onLooping(RunObject&, ParamReader&) { return true; }

void clear(RunObject& object, ParamReader&) { clearList(listOf(object)); }

void addPoint(RunObject& object, ParamReader& reader) {
  // Each read moves the reader on, so x must be taken before y.
  const int32_t x = reader.readInteger();
  const int32_t y = reader.readInteger();
  appendNode(listOf(object), PointNode{x, y, nullptr});
}

void loopThroughPoints(RunObject& object, ParamReader&) {
  loopList(object, listOf(object), int32_t(Condition::OnLooping));
}

int32_t numberOfPoints(RunObject& object, ParamReader&) { return listOf(object).count; }
int32_t currentX(RunObject& object, ParamReader&) { return currentField(listOf(object), &PointNode::x); }
int32_t currentY(RunObject& object, ParamReader&) { return currentField(listOf(object), &PointNode::y); }

void createList(RunObject& object) { listOf(object) = ListPayload<PointNode>{nullptr, nullptr, nullptr, 0}; }
void destroyList(RunObject& object) { clearList(listOf(object)); }

}  // namespace kestrel::points

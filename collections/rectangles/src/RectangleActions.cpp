/*
 * Carries out the rectangle collection's condition, actions and expressions. Adding reads four
 * integers and appends them as one node to the list in the object's record; looping makes the
 * nodes current in turn and raises the looping condition, during which the current-field
 * expressions read that node. createList must set up the list before any of this, and destroyList
 * frees its nodes at the end.
 */
#include "RectangleActions.h"

#include "CollectionList.h"
#include "kestrel/collections/RectangleCollection.h"
#include "kestrel/collections/RectangleAces.h"

namespace kestrel::rectangles {
namespace {

ListPayload<RectNode>& listOf(RunObject& object) { return payloadOf<RectangleCollectionRecord>(object).list; }

}  // namespace

bool onLooping(RunObject&, ParamReader&) { return true; }

void clear(RunObject& object, ParamReader&) { clearList(listOf(object)); }

void addRectangle(RunObject& object, ParamReader& reader) {
  const int32_t x = reader.readInteger();
  const int32_t y = reader.readInteger();
  const int32_t width = reader.readInteger();
  const int32_t height = reader.readInteger();
  // Sizes are stored as given: a width of -5 or a height of 0 comes back unchanged.
  appendNode(listOf(object), RectNode{x, y, width, height, nullptr});
}

void loopThroughRectangles(RunObject& object, ParamReader&) {
  loopList(object, listOf(object), int32_t(Condition::OnLooping));
}

int32_t numberOfRectangles(RunObject& object, ParamReader&) { return listOf(object).count; }
// Yields 0 when no node is current, as before and after a loop.
int32_t currentX(RunObject& object, ParamReader&) { return currentField(listOf(object), &RectNode::x); }
int32_t currentY(RunObject& object, ParamReader&) { return currentField(listOf(object), &RectNode::y); }
int32_t currentWidth(RunObject& object, ParamReader&) { return currentField(listOf(object), &RectNode::width); }
int32_t currentHeight(RunObject& object, ParamReader&) { return currentField(listOf(object), &RectNode::height); }

void createList(RunObject& object) { listOf(object) = ListPayload<RectNode>{nullptr, nullptr, nullptr, 0}; }
void destroyList(RunObject& object) { clearList(listOf(object)); }

}  // namespace kestrel::rectangles

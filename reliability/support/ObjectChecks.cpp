/*
 * Reads what an object holds into a plain snapshot, and judges snapshots against the invariants or
 * against each other. snapshot() settles the object's type first, because that decides which
 * payload may be read; fields of the other types keep their defaults. invariantFaults() takes a
 * fresh snapshot and holds it against the one from creation, while the comparisons at the end work
 * on two snapshots alone and touch no object. A snapshot keeps addresses, not copies, of pictures
 * and nodes, so only a fresh one has its picture followed.
 */
#include "ObjectChecks.h"

#include <cv-legacy/cv-legacy.h>

#include <algorithm>

#include "kestrel/ObjectKind.h"
#include "kestrel/camera/CameraRecord.h"
#include "kestrel/collections/PointCollection.h"
#include "kestrel/collections/RectangleCollection.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::reliability {
namespace {

// Padding with zeros gives points and rectangles the same array type, so the list comparisons need
// no case for either.
std::array<int32_t, 4> valuesOf(const PointNode& node) { return {node.x, node.y, 0, 0}; }
std::array<int32_t, 4> valuesOf(const RectNode& node) { return {node.x, node.y, node.width, node.height}; }

// Copies the payload words as they stand, even when they contradict each other, and walks the
// chain separately so that listFaults() can compare the two. With a count of 3 the walk stops
// after 4 nodes; with a count of 0 or below it still takes one, so a head that should not be there
// is seen.
template <typename Node>
void readList(const ListPayload<Node>& list, ObjectSnapshot& into) {
  into.head = list.head;
  into.tail = list.tail;
  into.current = list.current;
  into.count = list.count;
  // One node past the count at most: a chain longer than its count, or one
  // that loops on itself, shows as a fault instead of hanging the walk.
  const size_t limit = list.count < 0 ? 1 : size_t(list.count) + 1;
  // Values are copied during the walk, so a later comparison still has them after a node was
  // changed or freed.
  for (const Node* node = list.head; node != nullptr && into.nodes.size() < limit; node = node->next) {
    into.nodes.push_back(node);
    into.values.push_back(valuesOf(*node));
  }
}

bool knownDepth(int depth) {
  // The signed depths carry IPL_DEPTH_SIGN, the top bit, in an unsigned constant.
  switch (uint32_t(depth)) {
    case IPL_DEPTH_8U:
    case IPL_DEPTH_8S:
    case IPL_DEPTH_16U:
    case IPL_DEPTH_16S:
    case IPL_DEPTH_32S:
    case IPL_DEPTH_32F:
    case IPL_DEPTH_64F:
      return true;
    default:
      return false;
  }
}

void pictureFaults(const IplImage& picture, const std::string& name, std::vector<std::string>& faults) {
  // The low byte of the depth is the bits per channel, and the mask drops the sign flag: 10 pixels
  // of 3 channels at IPL_DEPTH_16S need 10 * 3 * 2 = 60 bytes. Widening the width first keeps
  // large sizes from overflowing an int.
  const int64_t rowBytes = int64_t(picture.width) * picture.nChannels * ((picture.depth & 0xFF) / 8);
  if (picture.nSize != int(sizeof(IplImage))) faults.push_back(name + ": the picture's header is not a picture's");
  // An object of no width or height holds a picture of no pixels.
  if (picture.width < 0 || picture.height < 0) faults.push_back(name + ": the picture's size is negative");
  if (picture.nChannels < 1 || picture.nChannels > 4)
    faults.push_back(name + ": the picture has 1 to 4 channels no more");
  if (!knownDepth(picture.depth)) faults.push_back(name + ": the picture's depth is none the library knows");
  // Missing pixel data is a fault only when the header claims some bytes, so a picture of no
  // pixels passes.
  if (picture.imageData == nullptr && picture.imageSize > 0) faults.push_back(name + ": the picture has no pixel data");
  // Rows may be longer than their pixels because the library pads them: 30 bytes of pixels in a
  // step of 32 are fine.
  if (picture.widthStep < rowBytes) faults.push_back(name + ": the picture's rows are shorter than its width");
}

// Works on the snapshot alone and follows no node. The checks are independent, so one broken list
// can give several faults.
void listFaults(const ObjectSnapshot& list, const std::string& name, std::vector<std::string>& faults) {
  const std::string where = name + ": ";
  if (list.count < 0) faults.push_back(where + "count " + std::to_string(list.count) + " is negative");
  // A count of 2 over a longer chain leaves 3 nodes in the snapshot and is reported as "more",
  // since the walk stopped there and the true length is unknown; a chain of one is reported as 1.
  // A negative count never equals a size, so it is reported here as well.
  if (int64_t(list.nodes.size()) != int64_t(list.count)) {
    faults.push_back(
        where + "count " + std::to_string(list.count) + " but " +
        (list.nodes.size() > size_t(std::max(list.count, 0)) ? "more" : std::to_string(list.nodes.size())) +
        " nodes walkable from the head");
  }
  // The walk takes at least one node from a head that is set, so in practice this catches a tail
  // left behind without a head.
  if (list.nodes.empty() && (list.head != nullptr || list.tail != nullptr)) {
    faults.push_back(where + "empty, yet head or tail is set");
  }
  // After a walk that was cut off, the last node seen is the one past the count, so this fault can
  // accompany a wrong count.
  if (!list.nodes.empty() && list.tail != list.nodes.back()) faults.push_back(where + "tail is not the last node");
  // Holds only between loops, so the snapshot must not be taken while a collection is looping.
  if (list.current != nullptr) faults.push_back(where + "current is set outside a loop");
}

}  // namespace

ObjectType objectType(const simhost::Object& object) {
  switch (objectKind(object.record())) {
    case ObjectKind::Camera:
      return ObjectType::Camera;
    case ObjectKind::Image:
      return ObjectType::Image;
    case ObjectKind::PointCollection:
      return ObjectType::Points;
    case ObjectKind::RectangleCollection:
      return ObjectType::Rectangles;
    case ObjectKind::Main:
      return ObjectType::Main;
    case ObjectKind::Unknown:
      break;
  }
  // A record of unknown kind counts as foreign, and snapshot() then reads nothing beyond its
  // header.
  return ObjectType::Foreign;
}

ObjectSnapshot snapshot(const simhost::Object& object) {
  ObjectSnapshot shot;
  const RunObject& record = *object.record();
  shot.type = objectType(object);
  shot.x = record.x;
  shot.y = record.y;
  shot.width = record.width;
  shot.height = record.height;
  shot.identifier = record.identifier;
  shot.paramReader = record.paramReader;
  // The payload is read as a record type only once the kind is known; read as another type, its
  // bytes would be misinterpreted.
  switch (shot.type) {
    case ObjectType::Camera:
      shot.capture = object.payload<CameraRecord>().capture;
      break;
    case ObjectType::Image: {
      const ImageRecord& image = object.payload<ImageRecord>();
      shot.picture = image.image;
      shot.surface = image.surface;
      // Without a picture the format stays all zeros, so two snapshots without one compare equal
      // in samePicture().
      if (image.image != nullptr) {
        shot.format = {image.image->width, image.image->height, image.image->depth, image.image->nChannels};
      }
      break;
    }
    case ObjectType::Points:
      readList(object.payload<PointCollectionRecord>().list, shot);
      break;
    case ObjectType::Rectangles:
      readList(object.payload<RectangleCollectionRecord>().list, shot);
      break;
    case ObjectType::Main:
    case ObjectType::Foreign:
      break;
  }
  return shot;
}

// `made` must come from the same object. Nothing returns early, so one call reports every fault it
// finds.
std::vector<std::string> invariantFaults(const simhost::Object& object, const ObjectSnapshot& made) {
  std::vector<std::string> faults;
  const std::string name = "'" + object.name() + "'";
  const ObjectSnapshot now = snapshot(object);
  if (now.x != made.x || now.y != made.y || now.width != made.width || now.height != made.height) {
    faults.push_back(name + ": position or size in the header changed");
  }
  if (now.identifier != made.identifier) faults.push_back(name + ": the identifier changed");
  if (now.paramReader != made.paramReader) faults.push_back(name + ": the parameter reader changed");
  switch (now.type) {
    case ObjectType::Image:
      if (now.surface != made.surface) faults.push_back(name + ": the display surface changed");
      // An image without a picture is valid; only a picture that is there is checked.
      if (now.picture != nullptr) pictureFaults(*now.picture, name, faults);
      break;
    case ObjectType::Points:
    case ObjectType::Rectangles:
      listFaults(now, name, faults);
      break;
    case ObjectType::Camera:
    case ObjectType::Main:
    case ObjectType::Foreign:
      break;
  }
  return faults;
}

// `current` is left out of the comparison. Objects without a list have equal defaults here, which
// lets sameHoldings() serve every type.
bool sameList(const ObjectSnapshot& before, const ObjectSnapshot& after) {
  return before.head == after.head && before.tail == after.tail && before.count == after.count &&
         before.nodes == after.nodes && before.values == after.values;
}

// Tail and count are not compared, since appending changes both. Nodes A, B followed by A, B, C
// pass; B, A, C fail, and so does A, B with a changed value in A.
bool keepsListPrefix(const ObjectSnapshot& before, const ObjectSnapshot& after) {
  // Must come first: the loop indexes `after` by the length of `before`.
  if (after.nodes.size() < before.nodes.size()) return false;
  for (size_t i = 0; i < before.nodes.size(); ++i) {
    if (after.nodes[i] != before.nodes[i] || after.values[i] != before.values[i]) return false;
  }
  // A list that was empty has no head to keep, so whatever was added to it passes.
  return before.head == nullptr || after.head == before.head;
}

// Compares the picture's address and format, not its pixels: drawing into the same picture goes
// unnoticed here.
bool samePicture(const ObjectSnapshot& before, const ObjectSnapshot& after) {
  return before.picture == after.picture && before.format == after.format;
}

bool sameHoldings(const ObjectSnapshot& before, const ObjectSnapshot& after) {
  return sameList(before, after) && samePicture(before, after) && before.capture == after.capture;
}

}  // namespace kestrel::reliability

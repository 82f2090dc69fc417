#include "FaceDetection.h"

#include <cvlegacy/cvlegacy.h>

#include "kestrel/collections/NodeList.h"
#include "kestrel/collections/RectangleCollection.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::mainobject {
namespace {

constexpr double kScaleFactor = 1.1;
constexpr int kMinimumNeighbours = 3;
constexpr int kFlags = 0;
constexpr int kMinimumFaceSize = 40;

// The cascade and the storage live for one call and go on every way out,
// the cascade first.
struct CascadeHolder {
  CvHaarClassifierCascade* cascade;
  ~CascadeHolder() { cvReleaseHaarClassifierCascade(&cascade); }
};
struct StorageHolder {
  CvMemStorage* storage;
  ~StorageHolder() { cvReleaseMemStorage(&storage); }
};

// One node per rectangle, all or none: when memory runs out half-way the
// collection must not be left with part of a detection.
bool appendRectangles(ListPayload<RectNode>& list, CvSeq* found) {
  const int total = found ? found->total : 0;
  RectNode* first = nullptr;
  RectNode* last = nullptr;
  for (int i = 0; i < total; ++i) {
    RectNode* node = allocateSharedNode<RectNode>();
    if (node == nullptr) {
      freeChain(first);
      return false;
    }
    const CvRect* rect = reinterpret_cast<const CvRect*>(cvGetSeqElem(found, i));
    *node = RectNode{rect->x, rect->y, rect->width, rect->height, nullptr};
    (last ? last->next : first) = node;
    last = node;
  }
  if (first != nullptr) {
    appendChain(list, first, last, total);
  }
  return true;
}

}  // namespace

void detectFaces(RunObject&, ParamReader& reader) {
  RunObject* imageObject = reader.readObject();
  RunObject* collectionObject = reader.readObject();
  const char* cascadePath = reader.readText();

  // Only an image object's picture is read and only a rectangle collection is
  // extended; a point collection bears the same identifier, so the kind word
  // decides.
  IplImage* picture = imagePicture(imageObject);
  ListPayload<RectNode>* list = rectangleList(collectionObject);
  if (picture == nullptr || list == nullptr || cascadePath == nullptr) {
    return;
  }

  // Read anew on every call: the author may change the file between calls.
  CascadeHolder cascade{static_cast<CvHaarClassifierCascade*>(cvLoad(cascadePath, nullptr, nullptr, nullptr))};
  if (cascade.cascade == nullptr) {
    return;
  }
  StorageHolder storage{cvCreateMemStorage(0)};
  CvSeq* found = cvHaarDetectObjects(picture, cascade.cascade, storage.storage, kScaleFactor, kMinimumNeighbours,
                                     kFlags, cvSize(kMinimumFaceSize, kMinimumFaceSize));
  appendRectangles(*list, found);
}

}  // namespace kestrel::mainobject

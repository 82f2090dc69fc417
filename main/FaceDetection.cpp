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

// What one call loads and makes goes on every way out, the cascade before
// the storage, in which the detector's result lives.
struct DetectionResources {
  CvHaarClassifierCascade* cascade = nullptr;
  CvMemStorage* storage = nullptr;
  ~DetectionResources() {
    cvReleaseHaarClassifierCascade(&cascade);
    cvReleaseMemStorage(&storage);
  }
};

// One node per rectangle, all or none: when memory runs out half-way the
// collection must not be left with part of a detection.
void appendRectangles(ListPayload<RectNode>& list, CvSeq* found) {
  const int total = found ? found->total : 0;
  RectNode* first = nullptr;
  RectNode* last = nullptr;
  for (int i = 0; i < total; ++i) {
    RectNode* node = allocateSharedNode<RectNode>();
    if (node == nullptr) {
      freeChain(first);
      return;
    }
    const CvRect* rect = reinterpret_cast<const CvRect*>(cvGetSeqElem(found, i));
    *node = RectNode{rect->x, rect->y, rect->width, rect->height, nullptr};
    (last ? last->next : first) = node;
    last = node;
  }
  if (first != nullptr) {
    appendChain(list, first, last, total);
  }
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

  DetectionResources resources;
  // Read anew on every call: the author may change the file between calls.
  resources.cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(cascadePath, nullptr, nullptr, nullptr));
  if (resources.cascade == nullptr) {
    return;
  }
  resources.storage = cvCreateMemStorage(0);
  CvSeq* found = cvHaarDetectObjects(picture, resources.cascade, resources.storage, kScaleFactor,
                                     kMinimumNeighbours, kFlags, cvSize(kMinimumFaceSize, kMinimumFaceSize));
  appendRectangles(*list, found);
}

}  // namespace kestrel::mainobject

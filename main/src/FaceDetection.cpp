#include "FaceDetection.h"

#include <cv-legacy/cv-legacy.h>

#include <string>

#include "DetectionOptions.h"
#include "kestrel/Errors.h"
#include "kestrel/collections/NodeList.h"
#include "kestrel/collections/RectangleCollection.h"
#include "kestrel/errors/FileProblems.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::mainobject {
namespace {

// Why the detector gives no result: the picture, a cascade that accepts too
// many of its windows to group them (cvHaarDetectObjects), or memory.
constexpr char kDetectionFailed[] =
    "Kestrel cannot search this picture for faces: it has no pixels or a format the detector does not take, "
    "the cascade accepts more than 20,000 of its windows (a cascade that accepts nearly every window), "
    "or memory ran out";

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
// collection must not be left with part of a detection. False when it ran
// out.
bool appendRectangles(ListPayload<RectNode>& list, CvSeq* found) {
  const int total = found->total;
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

// The picture of an image object; null, reported, for another object or an
// image that holds none.
IplImage* pictureToSearch(RunObject* imageObject) {
  if (!expectObject(imageObject, ObjectKind::Image)) {
    return nullptr;
  }
  IplImage* picture = imagePicture(imageObject);
  if (picture == nullptr) {
    reportError(kErrorNoPicture, "the image holds no picture to search (its last load failed)");
  }
  return picture;
}

// Why the file gave no cascade: what is wrong with the path, else the bound
// the dependency layer refused it for, else that it holds no sound cascade.
std::string cascadeProblem(const char* path) {
  const char* refusal = cvLoadRefusal();
  return fileProblem(path, *refusal ? refusal : "it is not a Haar cascade Kestrel can read");
}

CvHaarClassifierCascade* loadCascade(const char* path) {
  return retried([path] { return static_cast<CvHaarClassifierCascade*>(cvLoad(path, nullptr, nullptr, nullptr)); },
                 [path] {
                   return reportError(kErrorCascadeNotLoaded,
                                      std::string("cannot load a Haar cascade from \"") + textOf(path) +
                                          "\": " + cascadeProblem(path),
                                      path);
                 });
}

}  // namespace

void detectFaces(RunObject& object, ParamReader& reader) {
  RunObject* imageObject = reader.readObject();
  RunObject* collectionObject = reader.readObject();
  const char* cascadePath = reader.readText();

  // Only an image object's picture is read and only a rectangle collection is
  // extended; a point collection bears the same identifier, so the kind word
  // decides.
  IplImage* picture = pictureToSearch(imageObject);
  if (picture == nullptr || !expectObject(collectionObject, ObjectKind::RectangleCollection)) {
    return;
  }
  ListPayload<RectNode>& list = *rectangleList(collectionObject);

  DetectionResources resources;
  // Read anew on every call: the author may change the file between calls.
  // cvLoad parses it again only when its bytes changed; the detector it
  // parsed before serves otherwise, buffers of its last pass included.
  resources.cascade = loadCascade(cascadePath);
  if (resources.cascade == nullptr) {
    return;
  }
  resources.storage = cvCreateMemStorage(0);
  const DetectionOptions& options = detectionOptionsOf(object);
  CvSeq* found = cvHaarDetectObjects(picture, resources.cascade, resources.storage, options.scaleStep,
                                     options.minimumNeighbours, options.biggestOnly ? CV_HAAR_FIND_BIGGEST_OBJECT : 0,
                                     cvSize(options.minimumWidth, options.minimumHeight),
                                     cvSize(options.maximumWidth, options.maximumHeight));
  if (found == nullptr) {
    reportError(kErrorDetectionFailed, kDetectionFailed);
    return;
  }
  retried([&] { return appendRectangles(list, found); },
          [] { return reportError(kErrorOutOfMemory, "no memory for the rectangles found; none was added"); });
}

}  // namespace kestrel::mainobject

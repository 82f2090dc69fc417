/*
 * Supplies the test pictures, the expected results and the views into plug-in objects that tests
 * compare. Pictures and videos are built from the one photo; detectDirectly and facesPerFrame run
 * OpenCV's C interface on such input to give reference rectangles. The snapshot functions copy a
 * collection's linked list into plain vectors, and rectanglesOf builds on them to check the list
 * before returning its values. The remaining helpers split log text and copy out raw record or
 * pixel bytes.
 */
#include "kestrel-testing/MainObjects.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace kestrel::testing {
namespace fs = std::filesystem;
namespace {

// Works for both list types because the caller passes the function that turns a node into a Rect.
// The snapshot holds copies of the values but borrowed node pointers, which are valid only while
// the list keeps those nodes.
template <typename Node>
ListSnapshot snapshotList(const ListPayload<Node>& list, Rect (*values)(const Node&)) {
  ListSnapshot snapshot{list.head, list.tail, list.current, list.count, {}, {}};
  // A bound on the walk: a list that loops on itself must fail, not hang.
  const int limit = list.count < 0 ? 0 : list.count + 1;
  // One node beyond count may be visited, so a list that is too long shows up too: with count 3
  // the walk stops at 4 nodes, and rectanglesOf sees 4 against 3. A negative count visits none.
  for (const Node* node = list.head; node != nullptr && int(snapshot.nodes.size()) < limit; node = node->next) {
    snapshot.nodes.push_back(node);
    snapshot.values.push_back(values(*node));
  }
  return snapshot;
}

Rect rectValues(const RectNode& node) { return {node.x, node.y, node.width, node.height}; }
Rect pointValues(const PointNode& node) { return {node.x, node.y, 0, 0}; }

}  // namespace

cv::Mat scaledPhoto(double factor) {
  cv::Mat scaled;
  // The empty cv::Size makes OpenCV derive the size from the two factors.
  cv::resize(photo(), scaled, cv::Size(), factor, factor, cv::INTER_AREA);
  return scaled;
}

cv::Mat twoFaces() {
  const cv::Mat one = photo();
  cv::Mat both;
  cv::hconcat(one, one, both);
  return both;
}

cv::Mat uniform(int width, int height, uint8_t grey) {
  return cv::Mat(height, width, CV_8UC3, cv::Scalar(grey, grey, grey));
}

// The face moves right by step per frame and down by half of that, in integer division: with step
// 5, frame 3 is shifted by 15 and 7. The scaled photo must lie wholly inside the 640x480 canvas,
// or OpenCV throws when the region is taken.
cv::Mat MovingFace::frame(int index) const {
  const cv::Mat face = scaledPhoto(scale);
  cv::Mat canvas(480, 640, CV_8UC3, cv::Scalar(40, 40, 40));
  face.copyTo(canvas(cv::Rect(left + index * step, top + index * step / 2, face.cols, face.rows)));
  return canvas;
}

void MovingFace::write(const std::string& path) const {
  // The size must equal that of the canvas made in frame().
  cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0, cv::Size(640, 480));
  if (!writer.isOpened()) throw std::runtime_error("cannot write the video " + path);
  for (int i = 0; i < frames; ++i) writer.write(frame(i));
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

std::ostream& operator<<(std::ostream& out, const ListSnapshot& list) {
  out << "head " << list.head << ", tail " << list.tail << ", current " << list.current << ", count " << list.count
      << ", nodes";
  for (size_t i = 0; i < list.nodes.size(); ++i) out << " " << list.nodes[i] << list.values[i];
  return out;
}

// Loads the cascade afresh on every call and throws if that fails. The result is independent of
// OpenCV's memory and may be empty.
Rects detectDirectly(const IplImage* picture, const std::string& cascadePath, int minimumSize) {
  auto* loaded = static_cast<CvHaarClassifierCascade*>(cvLoad(cascadePath.c_str()));
  if (loaded == nullptr) throw std::runtime_error("cannot load the cascade " + cascadePath);
  CvMemStorage* storage = cvCreateMemStorage(0);
  CvSeq* found = cvHaarDetectObjects(picture, loaded, storage, 1.1, 3, 0, cvSize(minimumSize, minimumSize));
  Rects rects;
  // The sequence lives in storage, so its rectangles are copied out before storage is released.
  for (int i = 0; found != nullptr && i < found->total; ++i) {
    const CvRect* rect = reinterpret_cast<const CvRect*>(cvGetSeqElem(found, i));
    rects.push_back({rect->x, rect->y, rect->width, rect->height});
  }
  cvReleaseHaarClassifierCascade(&loaded);
  cvReleaseMemStorage(&storage);
  return rects;
}

std::vector<Rects> facesPerFrame(const std::string& videoPath, const std::string& cascadePath) {
  CvCapture* capture = cvCreateFileCapture(videoPath.c_str());
  if (capture == nullptr) throw std::runtime_error("cannot open the video " + videoPath);
  // A frame without faces still adds an empty entry, so an index here is the frame's number from
  // 0. The capture owns the queried frame, which is why it is not released.
  std::vector<Rects> frames;
  while (const IplImage* frame = cvQueryFrame(capture)) frames.push_back(detectDirectly(frame, cascadePath));
  cvReleaseCapture(&capture);
  return frames;
}

ListSnapshot snapshotRectangles(const simhost::Object& collection) {
  return snapshotList(collection.payload<RectangleCollectionRecord>().list, rectValues);
}

ListSnapshot snapshotPoints(const simhost::Object& collection) {
  return snapshotList(collection.payload<PointCollectionRecord>().list, pointValues);
}

// Returns the values only if count, head, tail and nodes agree; otherwise it throws with the
// collection's name and the rule that was broken.
Rects rectanglesOf(const simhost::Object& collection) {
  const ListSnapshot list = snapshotRectangles(collection);
  const std::string where = "the list of '" + collection.name() + "': ";
  // Must come first: once the sizes agree, a positive count guarantees that nodes.back() below
  // exists.
  if (int32_t(list.nodes.size()) != list.count) throw std::runtime_error(where + "count disagrees with its nodes");
  if (list.count == 0 && (list.head != nullptr || list.tail != nullptr)) {
    throw std::runtime_error(where + "empty, yet head or tail is set");
  }
  if (list.count > 0) {
    const auto* last = static_cast<const RectNode*>(list.nodes.back());
    if (list.tail != last || last->next != nullptr) throw std::runtime_error(where + "tail is not its last node");
  }
  return list.values;
}

// Binary mode leaves a carriage return before the line feed in place, as the last character of the
// line. A file that can't be opened gives no lines.
std::vector<std::string> logLines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Empty fields between tabs are kept, but a tab at the very end adds none: "a", tab, tab, "b"
// gives three fields, while "a", tab gives one.
std::vector<std::string> logFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// Checks the shape only, not the ranges, so a month of 13 passes.
bool isLogTime(const std::string& field) {
  // Digits where the pattern has 9, the pattern's own character elsewhere.
  const std::string pattern = "9999-99-99 99:99:99";
  if (field.size() != pattern.size()) return false;
  for (size_t i = 0; i < field.size(); ++i) {
    const bool digit = field[i] >= '0' && field[i] <= '9';
    if (pattern[i] == '9' ? !digit : field[i] != pattern[i]) return false;
  }
  return true;
}

// Copies what follows the RunObject header up to recordSize(), which must be no smaller than that
// header.
std::vector<uint8_t> payloadBytes(const simhost::Object& object) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(object.record());
  return std::vector<uint8_t>(bytes + sizeof(RunObject), bytes + object.recordSize());
}

IplImage* pictureOf(const simhost::Object& image) { return image.payload<ImageRecord>().image; }

// Gives the pixel bytes row by row without the padding at the row ends, so pictures with different
// widthStep can be compared. An object without a picture gives an empty vector.
std::vector<uint8_t> picturePixels(const simhost::Object& image) {
  const IplImage* picture = pictureOf(image);
  std::vector<uint8_t> pixels;
  if (picture == nullptr) return pixels;
  // The mask drops the sign flag that IplImage keeps in the top bit of depth, leaving the bits per
  // channel. A row of 5 pixels with 3 channels of 8 bits takes 15 bytes, though widthStep may be
  // 16.
  const int rowBytes = picture->width * picture->nChannels * (picture->depth & 0xFF) / 8;
  for (int y = 0; y < picture->height; ++y) {
    const char* row = picture->imageData + y * picture->widthStep;
    pixels.insert(pixels.end(), row, row + rowBytes);
  }
  return pixels;
}

}  // namespace kestrel::testing

/*
 * Drives three workloads through the simulated host and reports resident memory after each round.
 * runLoads runs them one after another; each body builds its own frame and objects, repeats its
 * work and calls back with a zero-based round number. The callback takes the memory reading at
 * that moment, so a body calls it once the round's work is over. A require that fails throws and
 * so ends the whole series, not just its own run.
 */
#include "LoadRuns.h"

#include <stdexcept>

#include "simhost/Host.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel/collections/PointCollection.h"
#include "kestrel/collections/RectangleCollection.h"
#include "kestrel-testing/MainObjects.h"

namespace kestrel::reliability {
namespace {

namespace t = kestrel::testing;

// The set byte is the middle one of the three colour bytes, so the value is the same in RGB and
// BGR order.
constexpr uint32_t kGreen = 0x0000FF00u;
constexpr int kSide = 64;  // of the picture the points land in

void require(bool holds, const std::string& what) {
  if (!holds) throw std::runtime_error(what);
}

// Added, looped with an event that reads X and Y (a one-pixel fill at them),
// and cleared, each round.
void manyPoints(const LoadSizes& sizes, const std::function<void(int)>& roundDone) {
  simhost::Frame frame;
  frame.keepServiceLog(false);
  simhost::Object& points = frame.createObject(*t::plugins().points, "points", 0, 0);
  simhost::Object& image = frame.createObject(*t::plugins().image, "image", 0, 0, kSide, kSide);
  frame.addEvent({simhost::Trigger::onCondition(points, t::collection::kOnLooping),
                  {{&image,
                    t::image::kFillRectangle,
                    {simhost::Value::call(points, t::collection::kCurrentX),
                     simhost::Value::call(points, t::collection::kCurrentY), 1, 1, kGreen}}}});
  for (int round = 0; round < sizes.rounds; ++round) {
    // Fills the picture row by row and starts over after 64 * 64 = 4096 points: point 100 lands at
    // x 36, y 1.
    for (int i = 0; i < sizes.points; ++i) frame.runAction(points, t::collection::kAdd, {i % kSide, i / kSide % kSide});
    require(frame.evaluateExpression(points, t::collection::kCount) == sizes.points, "not every point was added");
    frame.runAction(points, t::collection::kLoop);
    frame.runAction(points, t::collection::kClear);
    // Looks into the record itself, because the list must be empty before the round's memory is
    // taken.
    require(points.payload<PointCollectionRecord>().list.head == nullptr, "the points were not cleared");
    roundDone(round);
  }
}

void bigPolygon(const LoadSizes& sizes, const std::function<void(int)>& roundDone) {
  simhost::Frame frame;
  frame.keepServiceLog(false);
  simhost::Object& points = frame.createObject(*t::plugins().points, "points", 0, 0);
  simhost::Object& image = frame.createObject(*t::plugins().image, "image", 0, 0, 640, 480);
  for (int round = 0; round < sizes.rounds; ++round) {
    // A star of spikes out to the picture's edges and back to its middle.
    for (int i = 0; i < sizes.polygonPoints; ++i) {
      // Odd points sit at the middle (320, 240), even ones spread out: point 2 is (14, 6), point
      // 100 is (60, 300). Consecutive edges thus keep crossing the picture.
      frame.runAction(points, t::collection::kAdd, {i % 2 ? 320 : (i * 7) % 640, i % 2 ? 240 : (i * 3) % 480});
    }
    // The polygon is drawn while the points are still in the collection; clearing comes after it,
    // so the next round starts from none.
    frame.runAction(image, t::image::kDrawPolygon, {points, kGreen, 1});
    frame.runAction(points, t::collection::kClear);
    roundDone(round);
  }
}

// One typical event, as its test runs it, the video opened again
// whenever it has ended.
void typicalEvent(const LoadSizes& sizes, const std::function<void(int)>& roundDone) {
  // The video and its folder are declared before the frame and so are destroyed after it, once the
  // camera object no longer needs the file.
  const t::MovingFace video;
  const t::ScratchFolder scratch;
  const std::string file = scratch.path("face.avi");
  video.write(file);

  simhost::Frame frame(640, 480);
  frame.keepServiceLog(false);
  t::Plugins& p = t::plugins();
  simhost::Object& camera = frame.createObject(*p.camera, "camera", 0, 0);
  simhost::Object& image = frame.createObject(*p.image, "image", 0, 0, 320, 240);
  simhost::Object& faces = frame.createObject(*p.rectangles, "faces", 0, 0);
  simhost::Object& main = frame.createObject(*p.main, "main", 0, 0);
  const auto current = [&](int expression) { return simhost::Value::call(faces, expression); };
  // Clearing stands before the detection, so that faces of an earlier pass do not mix with those
  // of the new frame. The loop comes last because it triggers the second event, which draws the
  // rectangles.
  frame.addEvent({simhost::Trigger::everyLoop(),
                  {
                      {&image, t::image::kGetFrame, {camera}},
                      {&faces, t::collection::kClear, {}},
                      {&main, t::mainobject::kDetectFaces, {image, faces, t::frontalFaceCascade()}},
                      {&faces, t::collection::kLoop, {}},
                  }});
  frame.addEvent({simhost::Trigger::onCondition(faces, t::collection::kOnLooping),
                  {{&image,
                    t::image::kDrawRectangle,
                    {current(t::collection::kCurrentX), current(t::collection::kCurrentY),
                     current(t::collection::kCurrentWidth), current(t::collection::kCurrentHeight), kGreen, 3}}}});
  frame.start();
  // The loops are shared out among the rounds and the remainder is dropped: 1000 loops in 3 rounds
  // give 333 each, 999 together. A round runs at least one loop, even with fewer loops than
  // rounds.
  const int loopsPerRound = std::max(1, sizes.eventLoops / std::max(1, sizes.rounds));
  int found = 0;
  for (int round = 0; round < sizes.rounds; ++round) {
    for (int loop = 0; loop < loopsPerRound; ++loop) {
      // True at loop 0 as well, so each round begins with a freshly opened video.
      if (loop % video.frames == 0) frame.runAction(camera, t::camera::kOpenFile, {file});
      frame.runLoop();
      found += faces.payload<RectangleCollectionRecord>().list.count;
    }
    roundDone(round);
  }
  // Without a single face the drawing event would have had nothing to do, and the memory figures
  // would say nothing about it.
  require(found > 0, "the typical event found no face in the video");
}

}  // namespace

void runLoads(const LoadSizes& sizes, const std::function<void(const RoundMemory&)>& measured) {
  struct Run {
    const char* name;
    void (*body)(const LoadSizes&, const std::function<void(int)>&);
  };
  // The name is passed on as RoundMemory::run, which the load program uses as the key of a run's
  // first reading, so names must differ.
  const Run runs[] = {{"points", manyPoints}, {"polygon", bigPolygon}, {"typical event", typicalEvent}};
  for (const Run& run : runs) {
    // Rounds are reported from 1 up to sizes.rounds, the numbers main compares against.
    run.body(sizes, [&](int round) { measured({run.name, round + 1, residentMemory()}); });
  }
}

}  // namespace kestrel::reliability

/*
 * Builds one frame in three steps: create the objects, run actions that bring them into their
 * states, then add the loop events and start the frame. The events are attached through
 * objectsOf(), which searches the list that add() fills, so a collection added after that point
 * would get no drawing event.
 */
#include "ObjectRoster.h"

#include "InputFiles.h"
#include "kestrel-testing/PluginTests.h"

namespace kestrel::reliability {
namespace {

namespace t = kestrel::testing;

constexpr uint32_t kRed = 0x000000FFu;

}  // namespace

simhost::Plugin& ObjectRoster::foreignPlugin() {
  // Loaded on the first call and then kept, so every roster shares one instance and objectsOf()
  // can recognise it by address.
  static const std::unique_ptr<simhost::Plugin> plugin =
      simhost::Plugin::load(t::testModuleFile("kestrel-framework-test-plugin.mfx"));
  return *plugin;
}

std::vector<simhost::Plugin*> sweptPlugins() {
  t::Plugins& p = t::plugins();
  return {p.camera.get(), p.image.get(), p.points.get(), p.rectangles.get(), p.main.get()};
}

ObjectRoster::ObjectRoster(const std::string& files) : files_(files) {
  t::Plugins& p = t::plugins();
  add(*p.camera, "camera-closed");
  simhost::Object& camera = add(*p.camera, "camera-open");
  frame_.runAction(camera, t::camera::kOpenFile, {InputFiles::video(files)});

  // Kept by reference because both kinds of loop event draw into it; no load is run on it, so it
  // stays as created.
  simhost::Object& white = add(*p.image, "image-white");
  // The load names a missing file, which leaves this image without a picture.
  frame_.runAction(add(*p.image, "image-none"), t::image::kLoadImage, {files + "/missing.png"});
  frame_.runAction(add(*p.image, "image-grey"), t::image::kLoadImage, {InputFiles::greyPicture(files)});
  frame_.runAction(add(*p.image, "image-16-bit"), t::image::kLoadImage, {InputFiles::deepPicture(files)});
  frame_.runAction(add(*p.image, "image-photo"), t::image::kLoadImage, {InputFiles::photo(files)});
  add(*p.image, "image-of-no-pixels", 0, 0);

  add(*p.points, "points-empty");
  simhost::Object& points = add(*p.points, "points-filled");
  // Adds (0, 20), (10, 15) and (20, 10): every value differs between nodes, so a mixed-up order
  // shows.
  for (int i = 0; i < 3; ++i) frame_.runAction(points, t::collection::kAdd, {10 * i, 20 - 5 * i});
  add(*p.rectangles, "rectangles-empty");
  simhost::Object& rectangles = add(*p.rectangles, "rectangles-filled");
  // Adds corners (0, 0), (4, 3) and (8, 6), all of size 8 by 6, so neighbours overlap.
  for (int i = 0; i < 3; ++i) frame_.runAction(rectangles, t::collection::kAdd, {4 * i, 3 * i, 8, 6});

  add(*p.main, "main");
  add(foreignPlugin(), "foreign");

  // What an author's loops do: read the current element and draw it.
  for (simhost::Object* collection : objectsOf(*p.points)) {
    // Captures the pointer by value, so each event's parameters refer to its own collection and
    // not to the loop variable.
    const auto current = [collection](int n) { return simhost::Value::call(*collection, n); };
    frame_.addEvent({simhost::Trigger::onCondition(*collection, t::collection::kOnLooping),
                     {{&white,
                       t::image::kDrawLine,
                       {current(t::collection::kCurrentX), current(t::collection::kCurrentY), 0, 0, kRed, 1, 1}}}});
  }
  for (simhost::Object* collection : objectsOf(*p.rectangles)) {
    const auto current = [collection](int n) { return simhost::Value::call(*collection, n); };
    frame_.addEvent({simhost::Trigger::onCondition(*collection, t::collection::kOnLooping),
                     {{&white,
                       t::image::kDrawRectangle,
                       {current(t::collection::kCurrentX), current(t::collection::kCurrentY),
                        current(t::collection::kCurrentWidth), current(t::collection::kCurrentHeight), kRed, 1}}}});
  }
  frame_.start();
}

simhost::Object& ObjectRoster::add(simhost::Plugin& plugin, const std::string& name, int width, int height) {
  // The position comes from the number of objects before this one, so it must be read before the
  // push: the first lands at (0, 0), the fourth at (24, 12). No two objects share a position.
  simhost::Object& object =
      frame_.createObject(plugin, name, 8 * int(objects_.size()), 4 * int(objects_.size()), width, height);
  objects_.push_back(&object);
  return object;
}

std::vector<simhost::Object*> ObjectRoster::objectsOf(const simhost::Plugin& plugin) const {
  std::vector<simhost::Object*> found;
  for (simhost::Object* object : objects_) {
    // Matches by address, so the caller must pass the very instance the objects were created from.
    if (&object->plugin() == &plugin) found.push_back(object);
  }
  return found;
}

}  // namespace kestrel::reliability

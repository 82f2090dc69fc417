// A frame holding every kind of object of the five plug-ins, in the states an
// author can bring each to: a camera with and without an open video, images
// that are white, hold no picture, hold a grey, a 16-bit or a photo picture
// or one of no pixels, empty and filled collections of both kinds, a main object, and an
// object of another extension (the framework's test plug-in). Every
// collection's loop draws its current element into the white image.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "simhost/Host.h"

namespace kestrel::reliability {

class ObjectRoster {
 public:
  // `files` is a folder made by InputFiles::make.
  explicit ObjectRoster(const std::string& files);

  simhost::Frame& frame() { return frame_; }
  const std::string& files() const { return files_; }
  const std::vector<simhost::Object*>& objects() const { return objects_; }
  // The objects of that plug-in, the subjects of its routines.
  std::vector<simhost::Object*> objectsOf(const simhost::Plugin& plugin) const;

  // The extension that is not one of ours.
  static simhost::Plugin& foreignPlugin();

 private:
  simhost::Object& add(simhost::Plugin& plugin, const std::string& name, int width = 32, int height = 32);

  std::string files_;
  simhost::Frame frame_{320, 240};
  std::vector<simhost::Object*> objects_;
};

// The five plug-ins, in the order the sweep takes them.
std::vector<simhost::Plugin*> sweptPlugins();

}  // namespace kestrel::reliability

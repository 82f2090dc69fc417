/*
 * Owns the memory of one object's record, allocated at the given size and released with the
 * object.
 */
#include <cstdlib>

#include "simhost/Frame.h"
#include "simhost/Plugin.h"

namespace kestrel::simhost {

Object::Object(Plugin& plugin, std::string name, const kestrel::EditObject& edit, int32_t recordSize)
    : plugin_(plugin),
      name_(std::move(name)),
      edit_(edit),
      recordSize_(recordSize),
      // Zeroed, as the host hands every record over.
      record_(static_cast<kestrel::RunObject*>(std::calloc(1, size_t(recordSize)))) {
  // A throwing constructor runs no destructor, but here there is nothing to free.
  if (record_ == nullptr)
    throw HostError("no memory for the " + std::to_string(recordSize) + "-byte record of '" + name_ + "'");
}

// Only the memory goes here; no export of the plug-in is called.
Object::~Object() { std::free(record_); }

void Object::throwPayloadTooLarge(size_t size) const {
  throw HostError("a payload of " + std::to_string(size) + " bytes does not fit the " + std::to_string(recordSize_) +
                  "-byte record of '" + name_ + "'");
}

}  // namespace kestrel::simhost

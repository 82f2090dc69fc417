#include "RoutineNumbers.h"

namespace kestrel::simhost {

std::string noSuchRoutine(const std::string& objectName, const Plugin& plugin, AceKind kind, int number) {
  const int count = plugin.routineCount(kind);
  return "'" + objectName + "' (" + plugin.fileName() + ") registers no " + aceKindName(kind) + " " +
         std::to_string(number) + "; it has " +
         (count == 0 ? std::string("none") : "numbers 0 to " + std::to_string(count - 1));
}

}  // namespace kestrel::simhost

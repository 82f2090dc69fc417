#include "TableSource.h"

#include <cstdio>
#include <sstream>

#include <winapi/resource_table.h>

namespace rc {
namespace {

std::string keySource(const ResourceKey& key) {
  if (key.name.empty()) return "{" + std::to_string(key.id) + ", nullptr}";
  // Names come from identifiers: letters, digits and underscores only.
  return "{0, \"" + key.name + "\"}";
}

void writeBytes(std::ostringstream& out, const std::vector<uint8_t>& data) {
  for (size_t i = 0; i < data.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x,", data[i]);
    out << (i % 16 == 0 ? "\n    " : " ") << hex;
  }
  out << "\n";
}

}  // namespace

std::string tableSource(const std::vector<Resource>& resources, const std::string& rcFile) {
  std::ostringstream out;
  out << "// Resources of " << rcFile << ", written by kestrel-rc. Do not edit.\n"
      << "#include <winapi/resource_table.h>\n\nnamespace {\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    if (resources[i].data.empty()) continue;
    out << "\nalignas(4) const unsigned char resource" << i << "[] = {";
    writeBytes(out, resources[i].data);
    out << "};\n";
  }
  if (!resources.empty()) {
    out << "\nconst StandinResourceEntry entries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
      const Resource& r = resources[i];
      out << "    {" << keySource(r.type) << ", " << keySource(r.name) << ", "
          << (r.data.empty() ? std::string("nullptr") : "resource" + std::to_string(i)) << ", " << r.data.size()
          << "},\n";
    }
    out << "};\n";
  }
  out << "\n}  // namespace\n\n"
      << "extern \"C\" __attribute__((visibility(\"default\"))) const StandinResourceTable "
      << STANDIN_RESOURCE_TABLE_SYMBOL << " = {" << resources.size() << ", "
      << (resources.empty() ? "nullptr" : "entries") << "};\n";
  return out.str();
}

}  // namespace rc

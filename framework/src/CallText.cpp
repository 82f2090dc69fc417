#include "kestrel/CallText.h"

#include <cstdio>
#include <cstring>

namespace kestrel {
namespace {

const std::string& valueOf(const std::vector<ShownParameter>& parameters, size_t position) {
  static const std::string kNotRead = "<not read>";
  return position < parameters.size() && !parameters[position].value.empty() ? parameters[position].value : kNotRead;
}

bool isQuoted(const std::string& value) { return value.size() >= 2 && value.front() == '"' && value.back() == '"'; }

}  // namespace

std::string callText(AceKind kind, const std::string& display, const std::vector<ShownParameter>& parameters,
                     const std::string& objectName, bool& namesObject) {
  std::string shown;
  std::vector<bool> inDisplay(parameters.size(), false);
  namesObject = false;
  for (size_t i = 0; i < display.size(); ++i) {
    const char next = i + 1 < display.size() ? display[i + 1] : '\0';
    if (display[i] == '%' && next >= '0' && next <= '9' && size_t(next - '0') < parameters.size()) {
      const size_t position = size_t(next - '0');
      std::string value = valueOf(parameters, position);
      const bool quotedThere = i > 0 && display[i - 1] == '"' && i + 2 < display.size() && display[i + 2] == '"';
      if (quotedThere && isQuoted(value)) {
        value = value.substr(1, value.size() - 2);
      }
      shown += value;
      inDisplay[position] = true;
      ++i;
    } else if (display[i] == '%' && next == 'o') {
      shown += objectName;
      namesObject = true;
      ++i;
    } else {
      shown += display[i];
    }
  }
  if (kind == AceKind::Expression) {
    std::string values;
    for (size_t i = 0; i < parameters.size(); ++i) {
      values += (i ? ", " : " ") + valueOf(parameters, i);
    }
    return shown + (values.empty() ? "" : values + " )");
  }
  std::string rest;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (!inDisplay[i]) {
      rest += (rest.empty() ? "; " : ", ") + parameters[i].title + ": " + valueOf(parameters, i);
    }
  }
  return shown + rest;
}

std::string quotedValue(const std::string& text) { return "\"" + text + "\""; }

std::string colourValue(int32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(colour));
  return text;
}

std::string floatValue(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

}  // namespace kestrel

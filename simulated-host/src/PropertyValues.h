// Property values the host makes itself, to hand to SetPropValue: laid out
// and called like the plug-ins' own (see kestrel/host/PropValue.h).
#pragma once

#include <memory>

#include "kestrel/host/PropValue.h"

namespace kestrel::simhost {

struct HostIntValueDeleter {
  void operator()(kestrel::CPropIntValue* value) const;
};
using HostIntValue = std::unique_ptr<kestrel::CPropIntValue, HostIntValueDeleter>;

HostIntValue makeHostIntValue(int32_t value);

}  // namespace kestrel::simhost

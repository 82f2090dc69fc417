#include "kestrel/Plugin.h"

namespace kestrel {

const char kAuthorText[] = "The Kestrel developers";
const char kCopyrightText[] = "Copyright (C) 2026 The Kestrel developers";
const char kWebAddressText[] = "Kestrel for MMF 2";

}  // namespace kestrel

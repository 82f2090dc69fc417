// Everything of the simulated host's library; the reader of frame files is a
// library of its own (kestrel-host/FrameFile.h, kestrel-host-frame-file).
#pragma once

#include "kestrel-host/Ace.h"
#include "kestrel-host/AceNames.h"
#include "kestrel-host/CallObserver.h"
#include "kestrel-host/CallTimes.h"
#include "kestrel-host/DisplayMemory.h"
#include "kestrel-host/Editor.h"
#include "kestrel-host/Frame.h"
#include "kestrel-host/HostError.h"
#include "kestrel-host/Image.h"
#include "kestrel-host/Plugin.h"
#include "kestrel-host/PluginExports.h"
#include "kestrel-host/QuitRequest.h"
#include "kestrel-host/StackProbe.h"
#include "kestrel-host/Value.h"
#include "kestrel-host/Video.h"

// Everything of the simulated host's library; the reader of frame files is a
// library of its own (kestrel-host/FrameFile.h, kestrel-host-frame-file).
#pragma once

#include "simhost/Ace.h"
#include "simhost/AceNames.h"
#include "simhost/CallObserver.h"
#include "simhost/CallTimes.h"
#include "simhost/DisplayMemory.h"
#include "simhost/Editor.h"
#include "simhost/Frame.h"
#include "simhost/HostError.h"
#include "simhost/Image.h"
#include "simhost/Plugin.h"
#include "simhost/PluginExports.h"
#include "simhost/QuitRequest.h"
#include "simhost/StackProbe.h"
#include "simhost/Value.h"
#include "simhost/Video.h"

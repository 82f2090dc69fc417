// A shared library that loads but is no plug-in: it lacks GetRunObjectInfos.
extern "C" __attribute__((visibility("default"))) int notAPluginAnswer() { return 42; }

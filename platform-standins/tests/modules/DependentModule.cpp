// A module without entry point or resources that links the loader test
// module: the loader must neither run that module's DllMain in its name nor
// hand out that module's exports or resources as its own.
extern "C" int loaderTestAnswer();

extern "C" __attribute__((visibility("default"))) int dependentAnswer() { return loaderTestAnswer() + 1; }

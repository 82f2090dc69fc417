// The host calls every export and every routine with the stdcall convention:
// the callee removes its arguments. A cdecl function returns normally to our
// probe but leaves the real host's stack off by its arguments, so every entry
// point is called through the probe with exactly its argument words.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "TestPlugins.h"
#include "kestrel-testing/StandinExtensions.h"
#include "simhost/StackProbe.h"
#include "kestrel/host/Exports.h"
#include "kestrel/host/RunHeader.h"

namespace kestrel::testing {
namespace {

uint32_t callExpectingStdcall(const void* function, const std::vector<uint32_t>& words, const std::string& what) {
  int popped = -1;
  const uint32_t result = simhost::callWithStackCheck(function, words.data(), int(words.size()), &popped);
  EXPECT_EQ(popped, int(4 * words.size()))
      << what << " removed " << popped << " bytes of its " << words.size() << " argument words";
  return result;
}

extern "C" __attribute__((cdecl, noinline)) int32_t cdeclSum(int32_t a, int32_t b, int32_t c) { return a + b + c; }
__attribute__((noinline)) int32_t KESTREL_STDCALL stdcallSum(int32_t a, int32_t b, int32_t c) { return a + b + c; }

const std::vector<uint32_t> kThreeWords = {1, 2, 40};

TEST(StackProbe, CatchesACdeclFunctionAndPassesAStdcallOne) {
  EXPECT_NONFATAL_FAILURE(callExpectingStdcall(reinterpret_cast<const void*>(&cdeclSum), kThreeWords, "cdeclSum"),
                          "cdeclSum removed 0 bytes of its 3 argument words");
  EXPECT_EQ(callExpectingStdcall(reinterpret_cast<const void*>(&stdcallSum), kThreeWords, "stdcallSum"), 43u);
}

// Which arguments of each export are pointers, from its declared parameter
// list; the others get 0, the pointers a zeroed scratch block.
namespace shapes {
#define KESTREL_TEST_EXPORT_SHAPE(name, ordinal, argumentCount, result, parameters) using name = void parameters;
KESTREL_ALL_EXPORTS(KESTREL_TEST_EXPORT_SHAPE)
#undef KESTREL_TEST_EXPORT_SHAPE
}  // namespace shapes

template <typename Shape>
struct PointerArguments;
template <typename... Arguments>
struct PointerArguments<void(Arguments...)> {
  static std::vector<bool> get() { return {std::is_pointer_v<Arguments>...}; }
};

const std::map<std::string, std::vector<bool>>& pointerArguments() {
#define KESTREL_TEST_POINTER_ARGUMENTS(name, ordinal, argumentCount, result, parameters) \
  {#name, PointerArguments<shapes::name>::get()},
  static const std::map<std::string, std::vector<bool>> arguments{KESTREL_ALL_EXPORTS(KESTREL_TEST_POINTER_ARGUMENTS)};
#undef KESTREL_TEST_POINTER_ARGUMENTS
  return arguments;
}

// Large enough for any record, edit object, rectangle, text or info block.
struct Scratch {
  alignas(16) uint8_t bytes[4096] = {};
  uint32_t address() { return uint32_t(reinterpret_cast<uintptr_t>(bytes)); }
};

// Gives back what an export made for the host, as the host would.
void releaseResult(simhost::Plugin& plugin, const std::string& name, uint32_t result, Scratch& scratch) {
  if (name == "GetConditionMenu" || name == "GetActionMenu" || name == "GetExpressionMenu") {
    DestroyMenu(reinterpret_cast<HMENU>(uintptr_t(result)));
  } else if (name == "CreateRunObject") {
    plugin.exports().DestroyRunObject(reinterpret_cast<RunObject*>(scratch.bytes), 0);
  } else if (name == "GetPropValue" && result != 0) {
    auto* value = reinterpret_cast<CPropValue*>(uintptr_t(result));
    value->table->dispose(value);
  }
}

const char* const kAllPluginFiles[] = {kTestPluginFile, kSwappedPluginFile};

// What the loader calls. The stand-in's loader finds DllMain by name; on
// Windows it is the entry point in the module's PE header, the C runtime's
// start-up code, which hands the call on to DllMain.
const void* loaderEntryPoint(simhost::Plugin& plugin) {
#if defined(_WIN32)
  const auto* base = reinterpret_cast<const uint8_t*>(plugin.module());
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  return base + headers->OptionalHeader.AddressOfEntryPoint;
#else
  return reinterpret_cast<const void*>(plugin.address("DllMain"));
#endif
}

TEST(CallingConventions, EveryExportRemovesExactlyItsArguments) {
  for (const char* file : kAllPluginFiles) {
    auto plugin = loadPlugin(file);
    const int menusBefore = standin::liveMenus();
    const int heapBefore = standin::liveHeapBlocks();
    for (const simhost::ExportDescription& description : simhost::exportDescriptions()) {
      const std::string what = std::string(file) + " " + description.name;
      FARPROC address = plugin->address(description.name);
      ASSERT_NE(address, nullptr) << what;
      const std::vector<bool>& pointers = pointerArguments().at(description.name);
      ASSERT_EQ(int(pointers.size()), description.argumentCount) << what;
      auto scratch = std::make_unique<Scratch>();
      std::vector<uint32_t> words;
      for (bool pointer : pointers) words.push_back(pointer ? scratch->address() : 0);
      const uint32_t result = callExpectingStdcall(reinterpret_cast<const void*>(address), words, what);
      releaseResult(*plugin, description.name, result, *scratch);
    }
    // The loader's entry point too; a thread attach asks nothing of it.
    const void* entry = loaderEntryPoint(*plugin);
    ASSERT_NE(entry, nullptr) << file;
    const uint32_t module = uint32_t(reinterpret_cast<uintptr_t>(plugin->module()));
    EXPECT_EQ(callExpectingStdcall(entry, {module, DLL_THREAD_ATTACH, 0}, std::string(file) + " DllMain"),
              uint32_t(TRUE));
    standin::forgetMessageBoxes();
    EXPECT_EQ(standin::liveMenus(), menusBefore) << file;
    EXPECT_EQ(standin::liveHeapBlocks(), heapBefore) << file;
  }
}

// Services that answer every read with 0 and run no events, so routines that
// read parameters or loop can run outside a frame.
int32_t KESTREL_STDCALL quietService(RunObject*, int32_t, int32_t) { return 0; }

TEST(CallingConventions, EveryRoutineRemovesExactlyItsArguments) {
  for (const char* file : kAllPluginFiles) {
    auto plugin = loadPlugin(file);
    RunHeader header{};
    header.generateEvent = quietService;
    header.firstExpressionParameter = quietService;
    header.nextExpressionParameter = quietService;
    header.getParameter = quietService;
    std::unique_ptr<void, decltype(&std::free)> memory(std::calloc(1, size_t(plugin->recordSize())), &std::free);
    auto* object = static_cast<RunObject*>(memory.get());
    object->runHeader = &header;
    object->identifier = plugin->infos().identifier;
    EditObject edit = plugin->createEdit();
    standin::forgetMessageBoxes();
    CreationRecord creation{};
    ASSERT_EQ(plugin->exports().CreateRunObject(object, &edit, &creation), 0);
    const uint32_t record = uint32_t(reinterpret_cast<uintptr_t>(object));
    for (AceKind kind : simhost::kAllAceKinds) {
      // Conditions and actions take the record and two words, expressions one.
      const std::vector<uint32_t> words =
          kind == AceKind::Expression ? std::vector<uint32_t>{record, 0} : std::vector<uint32_t>{record, 0, 0};
      for (int number = 0; number < plugin->routineCount(kind); ++number) {
        callExpectingStdcall(plugin->routine(kind, number), words,
                             std::string(file) + " " + simhost::aceKindName(kind) + " " + std::to_string(number));
      }
    }
    plugin->exports().DestroyRunObject(object, 0);
  }
}

}  // namespace
}  // namespace kestrel::testing

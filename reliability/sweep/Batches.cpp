#include "Batches.h"

#include <cv-legacy/cv-legacy.h>

#include <sys/mount.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "CaseRecord.h"
#include "InputFiles.h"
#include "ObjectRoster.h"
#include "SweepCall.h"
#include "kestrel-testing/CascadeFixtures.h"
#include "kestrel-testing/PluginTests.h"
#include "winapi/standin.h"

namespace kestrel::reliability {
namespace {

namespace t = kestrel::testing;

constexpr int kRandomCallsPerRound = 150;
constexpr int kRandomCallsPerNewObject = 3;
constexpr int kLoopCases = 40;
constexpr long kSmallFileLimit = 4096;
constexpr size_t kMostUsefulCombinations = 1000;
constexpr int kMutatedCascadesPerRound = 25;
// In the same order as sweptPlugins, since sweepBatches uses an index into this table for the name
// and the same index for the plug-in. A change of order in just one of them would run a batch
// under another plug-in's name.
const char* const kPluginNames[] = {"camera", "image", "points", "rectangles", "main"};

std::vector<int16_t> parameterTypes(simhost::Plugin& plugin, AceKind kind, int number) {
  const std::optional<simhost::AceEntry> entry = plugin.aceEntry(kind, number);
  return entry ? entry->types : std::vector<int16_t>{};
}

// Draws strictly from left to right from the batch's generator. An additional draw anywhere in a
// batch changes the random values of the cases after it, though not those of other batches.
std::vector<Choice> randomParameters(BatchContext& context, const std::vector<int16_t>& types) {
  std::vector<Choice> parameters;
  for (int16_t type : types) parameters.push_back(context.pools.random(type, context.generator));
  return parameters;
}

// The description is recorded before the call starts: a call that kills the process never gets to
// end, and its text is then all the supervisor has.
void runCase(BatchContext& context, const SweepCall& call) {
  context.recorder.begin(call.describe());
  context.recorder.end(context.frame.run(call));
}

// Every combination of useful values (at most kMostUsefulCombinations,
// drawn at random beyond that), so that the cases that get past all first
// checks, a face detected in the photo into a rectangle collection among
// them, are not left to chance.
std::vector<std::vector<Choice>> usefulCombinations(BatchContext& context, const std::vector<int16_t>& types) {
  // Starts from one empty combination, not from none: a routine without parameters is thereby
  // still called once. Each type multiplies the count by the number of its useful values, so a
  // number, a colour and an object over a roster of 12 would give 1 x 1 x 12 = 12 combinations. A
  // type with no useful value would bring the product to zero, which is why the pools hand out a
  // single 0 for unknown types.
  std::vector<std::vector<Choice>> combinations{{}};
  for (int16_t type : types) {
    std::vector<std::vector<Choice>> longer;
    for (const std::vector<Choice>& start : combinations) {
      for (const Choice& value : context.pools.useful(type)) {
        longer.push_back(start);
        longer.back().push_back(value);
      }
    }
    combinations = std::move(longer);
  }
  if (combinations.size() > kMostUsefulCombinations) {
    // The combinations are in order of their first parameters, so cutting without shuffling would
    // keep only those that begin with the first few values.
    std::shuffle(combinations.begin(), combinations.end(), context.generator);
    combinations.resize(kMostUsefulCombinations);
  }
  return combinations;
}

// Every useful combination, then each fixed value in each position with the
// others drawn at random; integers also get two random values per position.
void everyValueInEveryPosition(BatchContext& context, simhost::Plugin& plugin, AceKind kind) {
  for (int number = 0; number < plugin.routineCount(kind); ++number) {
    const std::vector<int16_t> types = parameterTypes(plugin, kind, number);
    for (size_t position = 0; position < types.size(); ++position) {
      if (context.pools.fixed(types[position]).empty()) {
        context.recorder.note(std::string(simhost::aceKindName(kind)) + " " + std::to_string(number) + ": parameter " +
                              std::to_string(position) + " is of type " + std::to_string(types[position]) +
                              ", which the sweep does not know; it gets 0");
      }
    }
    for (simhost::Object* subject : context.frame.roster().objectsOf(plugin)) {
      for (std::vector<Choice>& parameters : usefulCombinations(context, types)) {
        runCase(context, {subject, kind, number, std::move(parameters)});
      }
      for (size_t position = 0; position < types.size(); ++position) {
        std::vector<Choice> values = context.pools.fixed(types[position]);
        if (types[position] == ParamExpression || types[position] == ParamColour) {
          for (int i = 0; i < 2; ++i) values.push_back(context.pools.randomInteger(context.generator));
        }
        for (const Choice& value : values) {
          SweepCall call{subject, kind, number, randomParameters(context, types)};
          call.parameters[position] = value;
          runCase(context, call);
        }
      }
    }
  }
}

void randomCalls(BatchContext& context) {
  struct Routine {
    simhost::Object* subject;
    AceKind kind;
    int number;
  };
  std::vector<Routine> routines;
  for (simhost::Plugin* plugin : sweptPlugins()) {
    for (AceKind kind : simhost::kAllAceKinds) {
      for (int number = 0; number < plugin->routineCount(kind); ++number) {
        for (simhost::Object* subject : context.frame.roster().objectsOf(*plugin))
          routines.push_back({subject, kind, number});
      }
    }
  }
  std::uniform_int_distribution<size_t> any(0, routines.size() - 1);
  for (int i = 0; i < kRandomCallsPerRound; ++i) {
    const Routine& routine = routines[any(context.generator)];
    const std::vector<int16_t> types = parameterTypes(routine.subject->plugin(), routine.kind, routine.number);
    runCase(context, {routine.subject, routine.kind, routine.number, randomParameters(context, types)});
  }
}

struct EditSize {
  const char* label;
  int width, height;  // as the editor passes them to SetEditSize
};
const EditSize kEditSizes[] = {
    {"0 x 0", 0, 0},
    {"0x8000 x 0x8000 (-32768)", 0x8000, 0x8000},
    {"32767 x 32767", 32767, 32767},
    {"1 x 32767", 1, 32767},
    {"0xFFFF x 7 (-1)", 0xFFFF, 7},
};

// An edit size for which no picture can be allocated on 32 bits.
bool noPictureFits(int width, int height) { return int64_t(width) * height * 3 >= (int64_t(1) << 31); }

std::vector<std::string> madeFaults(const simhost::Object& object, const EditSize& size) {
  const ObjectSnapshot made = snapshot(object);
  if (made.type != ObjectType::Image) return {};
  const int16_t width = int16_t(size.width), height = int16_t(size.height);
  if (width >= 0 && height >= 0 && !noPictureFits(width, height)) {
    const PictureFormat white{width, height, IPL_DEPTH_8U, 3};
    if (made.picture == nullptr || !(made.format == white)) return {"the new image holds no white picture of its size"};
  } else if (made.picture != nullptr) {
    return {"the new image holds a picture though none fits its size"};
  }
  return {};
}

// Every routine of the new object's plug-in on it, then its destruction.
void exerciseNewObject(BatchContext& context, simhost::Object& object, const std::string& prefix) {
  simhost::Plugin& plugin = object.plugin();
  for (AceKind kind : simhost::kAllAceKinds) {
    for (int number = 0; number < plugin.routineCount(kind); ++number) {
      const std::vector<int16_t> types = parameterTypes(plugin, kind, number);
      for (int i = 0; i < kRandomCallsPerNewObject; ++i) {
        const SweepCall call{&object, kind, number, randomParameters(context, types)};
        context.recorder.begin(prefix + call.describe());
        context.recorder.end(context.frame.run(call));
      }
    }
  }
  context.recorder.begin(prefix + "destruction");
  context.frame.forget(object);
  context.frame.roster().frame().destroyObject(object);
  context.recorder.end(context.frame.invariantFaults());
}

void editSizes(BatchContext& context, simhost::Plugin& plugin) {
  simhost::Frame& frame = context.frame.roster().frame();
  for (const EditSize& size : kEditSizes) {
    const std::string prefix = "edit size " + std::string(size.label) + ": ";
    context.recorder.begin(prefix + "creation");
    simhost::Object& object = frame.createObject(plugin, "edit-size", 5, 5, size.width, size.height);
    context.frame.adopt(object);
    std::vector<std::string> faults = madeFaults(object, size);
    for (std::string& fault : context.frame.invariantFaults()) faults.push_back(std::move(fault));
    context.recorder.end(faults);
    exerciseNewObject(context, object, prefix);
  }
}

// Each routine while the heap fails after 0, 1 and 2 more allocations, and
// objects made while it fails (the first allocation is the object's reader).
void heapFailures(BatchContext& context, simhost::Plugin& plugin) {
  for (simhost::Object* subject : context.frame.roster().objectsOf(plugin)) {
    for (AceKind kind : simhost::kAllAceKinds) {
      for (int number = 0; number < plugin.routineCount(kind); ++number) {
        const std::vector<int16_t> types = parameterTypes(plugin, kind, number);
        for (int after = 0; after < 3; ++after) {
          runCase(context, {subject, kind, number, randomParameters(context, types), after});
        }
      }
    }
  }
  simhost::Frame& frame = context.frame.roster().frame();
  for (int after = 0; after < 2; ++after) {
    const std::string prefix = "made with the heap failing after " + std::to_string(after) + " allocations: ";
    context.recorder.begin(prefix + "creation");
    StandinFailHeapAllocAfter(after);
    simhost::Object& object = frame.createObject(plugin, "short-of-memory", 5, 5);
    StandinResetHeapFailure();
    context.frame.adopt(object);
    context.recorder.end(context.frame.invariantFaults());
    exerciseNewObject(context, object, prefix);
  }
}

// A loop whose event under "On looping" runs one to three random actions of
// any object: clearing the looped list, loading or detecting in between,
// looping another collection. Left out is only what would never end: adding
// to the looped list, detecting into it, or looping it again from its own
// event. Each case has a frame of its own, as events cannot be taken back.
void loopsWithEvents(BatchContext& context) {
  t::Plugins& p = t::plugins();
  for (int i = 0; i < kLoopCases; ++i) {
    ObjectRoster roster(context.files);
    SweptFrame frame(roster);
    ParameterPools pools(roster, context.files, context.unreadableSkipped);
    BatchContext own{frame,
                     pools,
                     context.generator,
                     context.recorder,
                     context.files,
                     context.unreadableSkipped,
                     context.privateMounts};
    // Only a list with nodes fires its event.
    std::vector<simhost::Object*> collections;
    for (simhost::Object* object : roster.objects()) {
      const ObjectType type = objectType(*object);
      if ((type == ObjectType::Points || type == ObjectType::Rectangles) && snapshot(*object).count > 0) {
        collections.push_back(object);
      }
    }
    simhost::Object& looped =
        *collections[std::uniform_int_distribution<size_t>(0, collections.size() - 1)(own.generator)];

    const auto endless = [&](const SweepCall& action) {
      const bool onLooped =
          action.subject == &looped && (action.number == t::collection::kAdd || action.number == t::collection::kLoop);
      const bool detectsIntoLooped =
          &action.subject->plugin() == p.main.get() && action.number == t::mainobject::kDetectFaces &&
          std::get<simhost::ObjectReference>(action.parameters[1].value.variant()).object == &looped;
      return onLooped || detectsIntoLooped;
    };
    std::vector<simhost::ActionCall> actions;
    SweepCall loop{&looped, AceKind::Action, t::collection::kLoop, {}};
    loop.ruled = false;
    const int count = std::uniform_int_distribution<int>(1, 3)(own.generator);
    while (int(actions.size()) < count) {
      const std::vector<simhost::Object*>& objects = roster.objects();
      simhost::Object& subject = *objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(own.generator)];
      const int routines = subject.plugin().routineCount(AceKind::Action);
      if (routines == 0) continue;
      const int number = std::uniform_int_distribution<int>(0, routines - 1)(own.generator);
      const SweepCall action{&subject, AceKind::Action, number,
                             randomParameters(own, parameterTypes(subject.plugin(), AceKind::Action, number))};
      if (endless(action)) continue;
      std::vector<simhost::Value> values;
      for (const Choice& choice : action.parameters) values.push_back(choice.value);
      actions.push_back({&subject, number, values});
      loop.events += (loop.events.empty() ? "" : "; ") + action.describe();
    }
    roster.frame().addEvent(simhost::Event{simhost::Trigger::onCondition(looped, t::collection::kOnLooping), actions});
    runCase(own, loop);
  }
}

simhost::Object& rosterObject(ObjectRoster& roster, const std::string& name) {
  for (simhost::Object* object : roster.objects()) {
    if (object->name() == name) return *object;
  }
  throw std::logic_error("the roster has no object '" + name + "'");
}

Choice objectChoice(simhost::Object& object) { return {"'" + object.name() + "'", simhost::Value(object)}; }

// Cascades made to harm their reader, in the cascade parameter of "Detect
// faces": one of every fault kind of the fixtures (indexes, trees, counts,
// rectangles, windows, numbers, nesting, base64, sizes, in both formats),
// then mutations of a sound one drawn from the seed, more with more rounds.
// Each is detected with from the photo into an empty and a filled rectangle
// collection, where the pass would run, and between two objects at random.
void craftedCascades(BatchContext& context, int rounds) {
  std::vector<t::cascades::CraftedCascade> cascades = t::cascades::craftedCascades();
  for (t::cascades::CraftedCascade& mutated :
       t::cascades::mutatedCascades(context.generator(), kMutatedCascadesPerRound * (rounds + 1))) {
    cascades.push_back(std::move(mutated));
  }
  ObjectRoster& roster = context.frame.roster();
  t::Plugins& p = t::plugins();
  simhost::Object& main = *roster.objectsOf(*p.main).front();
  const Choice photo = objectChoice(rosterObject(roster, "image-photo"));
  for (size_t i = 0; i < cascades.size(); ++i) {
    const std::string path =
        (std::filesystem::path(context.files) / ("crafted-" + std::to_string(i))).string() + cascades[i].extension;
    std::ofstream(path, std::ios::binary) << cascades[i].text;
    const Choice cascade{"crafted cascade: " + cascades[i].fault, simhost::Value(path)};
    for (simhost::Object* collection : roster.objectsOf(*p.rectangles)) {
      runCase(context,
              {&main, AceKind::Action, t::mainobject::kDetectFaces, {photo, objectChoice(*collection), cascade}});
    }
    const Choice any = context.pools.random(ParamObject, context.generator);
    const Choice other = context.pools.random(ParamObject, context.generator);
    runCase(context, {&main, AceKind::Action, t::mainobject::kDetectFaces, {any, other, cascade}});
  }
}

// Fills a file system up to its last byte.
void fillUp(const std::string& folder) {
  std::ofstream filler(folder + "/filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), std::streamsize(block.size()))) {
  }
}

// Every image object saved over a good picture of every format the library
// writes, while writes past a few kilobytes fail (ulimit -f), then on a full
// disk: a tmpfs in the sweep's mount namespace, where it has one of its own.
// The rules of saves hold: the good file stays or becomes a whole picture,
// and nothing is left beside it.
void unwritableSaves(BatchContext& context) {
  namespace fs = std::filesystem;
  const auto saveOver = [&](const std::vector<std::string>& targets, long limit, const std::string& how) {
    for (simhost::Object* subject : context.frame.roster().objectsOf(*t::plugins().image)) {
      for (const std::string& target : targets) {
        SweepCall call{subject,
                       AceKind::Action,
                       t::image::kSaveImage,
                       {{how + fs::path(target).filename().string(), simhost::Value(target)}}};
        call.fileSizeLimit = limit;
        runCase(context, call);
      }
    }
  };
  const std::vector<std::string> targets = InputFiles::saveOverTargets(context.files);
  saveOver(targets, kSmallFileLimit, "a file size limit over ");
  if (!context.privateMounts) {
    context.recorder.note("the full disk is left out: the sweep has no mount namespace of its own");
    return;
  }
  const std::string disk = context.files + "/full-disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
    context.recorder.note("the full disk is left out: a tmpfs cannot be mounted");
    return;
  }
  std::vector<std::string> onDisk;
  for (const std::string& target : targets) {
    onDisk.push_back(disk + "/" + fs::path(target).filename().string());
    fs::copy_file(target, onDisk.back());
  }
  fillUp(disk);
  saveOver(onDisk, -1, "a full disk, over ");
  umount2(disk.c_str(), MNT_DETACH);
}

// The editor's questions with numbers, positions and menu ids out of every
// range, and object rectangles and editor pictures at the far ends of 32 bits.
void editorQueries(BatchContext& context, simhost::Plugin& plugin) {
  const std::vector<Choice>& numbers = context.pools.fixed(ParamExpression);
  const std::string file = std::filesystem::path(plugin.fileName()).filename().string() + " ";
  for (AceKind kind : simhost::kAllAceKinds) {
    const std::string of = std::string(simhost::aceKindName(kind)) + " ";
    for (const Choice& number : numbers) {
      const int32_t n = std::get<int32_t>(number.value.variant());
      context.recorder.begin(file + "queries of " + of + number.label);
      plugin.aceEntry(kind, n);
      plugin.displayString(kind, n);
      plugin.codeFromMenu(kind, n);
      for (const Choice& position : numbers)
        plugin.parameterTitle(kind, n, std::get<int32_t>(position.value.variant()));
      if (kind == AceKind::Expression) plugin.expressionTitle(n);
      context.recorder.end({});
    }
  }
  simhost::Editor editor(plugin, 64, 48);
  for (const Choice& near : numbers) {
    for (const Choice& far : numbers) {
      const int32_t a = std::get<int32_t>(near.value.variant()), b = std::get<int32_t>(far.value.variant());
      context.recorder.begin(file + "editor rectangle and picture from (" + near.label + ", " + near.label + ") to (" +
                             far.label + ", " + far.label + ")");
      kestrel::EditObject edit = plugin.createEdit(int(b), int(a));
      editor.objectRect(edit, a, a);
      editor.display(edit, RECT{a, a, b, b});
      context.recorder.end({});
    }
  }
}

simhost::Plugin& pluginNumber(size_t index) { return *sweptPlugins().at(index); }

}  // namespace

std::vector<Batch> sweepBatches(int randomRounds) {
  std::vector<Batch> batches;
  for (size_t i = 0; i < std::size(kPluginNames); ++i) {
    for (AceKind kind : simhost::kAllAceKinds) {
      batches.push_back(
          {std::string(kPluginNames[i]) + " " + simhost::aceKindName(kind) + "s",
           [i, kind](BatchContext& context) { everyValueInEveryPosition(context, pluginNumber(i), kind); }});
    }
  }
  for (int round = 0; round < randomRounds; ++round) {
    batches.push_back({"random round " + std::to_string(round + 1), randomCalls});
  }
  batches.push_back({"loops with random events", loopsWithEvents});
  batches.push_back(
      {"main crafted cascades", [randomRounds](BatchContext& context) { craftedCascades(context, randomRounds); }});

  batches.push_back({"image saves that cannot be written whole", unwritableSaves});
  for (size_t i = 0; i < std::size(kPluginNames); ++i) {
    batches.push_back({std::string(kPluginNames[i]) + " edit sizes",
                       [i](BatchContext& context) { editSizes(context, pluginNumber(i)); }});
    batches.push_back({std::string(kPluginNames[i]) + " heap failures",
                       [i](BatchContext& context) { heapFailures(context, pluginNumber(i)); }});
    batches.push_back({std::string(kPluginNames[i]) + " editor queries",
                       [i](BatchContext& context) { editorQueries(context, pluginNumber(i)); }});
  }
  return batches;
}

}  // namespace kestrel::reliability

// The policy lives in the dependency layer's error handler, which every
// plug-in that uses Kestrel reports to: ours goes in when a main object first
// chooses a policy and comes out when no main object holds one. It calls the
// handler it replaced with every error first, so a host that listens hears
// them all, whatever the policy.
#include "ErrorPolicy.h"

#include <cv-legacy/cv-legacy.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ErrorBox.h"
#include "ErrorLog.h"
#include "ReportedError.h"
#include "kestrel/Errors.h"
#include "kestrel/host/RunHeader.h"
#include "kestrel/main/Aces.h"

namespace kestrel::mainobject {
namespace {

enum class Policy { Silence, LogFile, ErrorBox, OnErrorCondition };

struct Holder {
  RunObject* object;
  Policy policy;
  std::string logPath;  // LogFile only
};

int handleError(int status, const char* function, const char* message, const char* file, int line, void*);

// One for the process: the plug-in is loaded once, and every main object of
// every frame shares it. Used on the host's thread only.
struct PolicyState {
  std::vector<Holder> holders;  // in the order they chose; the last holds the policy
  bool installed = false;
  CvErrorCallback previous = nullptr;
  void* previousUserdata = nullptr;
  // While a report runs (a box is up, "On error" events run), errors it
  // raises are not reported again: an "On error" event that fails would
  // otherwise raise itself without end.
  bool reporting = false;
  // Abort was pressed and the host is ending the run: no more boxes.
  bool aborted = false;
  ReportedError last;  // what the expressions give

  void install() {
    if (!installed) {
      previous = cvRedirectError(handleError, nullptr, &previousUserdata);
      installed = true;
    }
  }

  void uninstall() {
    if (!installed) {
      return;
    }
    void* topUserdata = nullptr;
    const CvErrorCallback top = cvRedirectError(previous, previousUserdata, &topUserdata);
    if (top != handleError) {
      // A handler installed after ours calls ours: it stays in, and ours
      // only passes errors on from now.
      cvRedirectError(top, topUserdata, nullptr);
      return;
    }
    installed = false;
  }

  void remove(const RunObject& object) {
    holders.erase(std::remove_if(holders.begin(), holders.end(),
                                 [&](const Holder& holder) { return holder.object == &object; }),
                  holders.end());
  }

  // A host that unloads the plug-in with main objects alive must not keep
  // calling into it.
  ~PolicyState() { uninstall(); }
};

PolicyState& state() {
  static PolicyState instance;
  return instance;
}

class ReportingScope {
 public:
  explicit ReportingScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~ReportingScope() { flag_ = false; }
  ReportingScope(const ReportingScope&) = delete;
  ReportingScope& operator=(const ReportingScope&) = delete;

 private:
  bool& flag_;
};

// True when the failed step is to run again.
bool report(PolicyState& policy, const Holder& holder, const ReportedError& error) {
  switch (holder.policy) {
    case Policy::Silence:
      break;
    case Policy::LogFile:
      // A log that cannot be written leaves the error unreported: there is
      // nowhere else to say so.
      appendToLog(holder.logPath, error);
      break;
    case Policy::ErrorBox:
      if (policy.aborted) {
        break;
      }
      switch (askAboutError(error)) {
        case BoxAnswer::Retry:
          return true;
        case BoxAnswer::Abort:
          // The host's message loop ends the run at its next turn, the way
          // any Windows program is asked to end; the log, if one is
          // written, is closed after every line already.
          policy.aborted = true;
          PostQuitMessage(kAbortExitCode);
          break;
        case BoxAnswer::Ignore:
          break;
      }
      break;
    case Policy::OnErrorCondition:
      holder.object->runHeader->generateEvent(holder.object, int32_t(Condition::OnError), 0);
      break;
  }
  return false;
}

int handleError(int status, const char* function, const char* message, const char* file, int line, void*) {
  PolicyState& policy = state();
  const int previousAnswer = policy.previous != nullptr
                                 ? policy.previous(status, function, message, file, line, policy.previousUserdata)
                                 : CVLEGACY_ERROR_GO_ON;
  if (policy.holders.empty()) {
    return previousAnswer;
  }
  if (policy.reporting) {
    return CVLEGACY_ERROR_GO_ON;
  }
  try {
    ReportingScope scope(policy.reporting);
    policy.last = ReportedError{status, function, message, file, line};
    // A copy: the events an error raises may choose another policy.
    const Holder holder = policy.holders.back();
    return report(policy, holder, policy.last) ? CVLEGACY_ERROR_RETRY : CVLEGACY_ERROR_GO_ON;
  } catch (...) {
    return CVLEGACY_ERROR_GO_ON;
  }
}

void choose(RunObject& object, Policy chosen, std::string logPath = {}) {
  PolicyState& policy = state();
  policy.remove(object);
  policy.holders.push_back(Holder{&object, chosen, std::move(logPath)});
  policy.aborted = false;
  policy.install();
}

}  // namespace

void chooseSilence(RunObject& object, ParamReader&) { choose(object, Policy::Silence); }

void chooseLogFile(RunObject& object, ParamReader& reader) {
  // Only read now; the file is made by the first error that is logged.
  choose(object, Policy::LogFile, textOf(reader.readText()));
}

void chooseErrorBox(RunObject& object, ParamReader&) { choose(object, Policy::ErrorBox); }

void chooseOnErrorCondition(RunObject& object, ParamReader&) { choose(object, Policy::OnErrorCondition); }

bool onError(RunObject&, ParamReader&) { return true; }

int32_t errorCode(RunObject&, ParamReader&) { return state().last.code; }

int32_t errorLine(RunObject&, ParamReader&) { return state().last.line; }

void forgetPolicy(RunObject& object) {
  PolicyState& policy = state();
  policy.remove(object);
  if (policy.holders.empty()) {
    policy.aborted = false;
    policy.uninstall();
  }
}

}  // namespace kestrel::mainobject

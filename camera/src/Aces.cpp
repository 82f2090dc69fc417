// The camera object's actions, in number order. It has no conditions and no
// expressions.
#include "CaptureActions.h"
#include "kestrel/camera/Aces.h"
#include "kestrel/AceTable.h"
#include "kestrel/Routines.h"

namespace kestrel::camera {
namespace {

// Actions
constexpr ActionRow<Action> kActions[] = {
    {Action::OpenDevice,
     action<openDevice>,
     0,
     "Initiate recording from device #%0",
     {{ParamExpression, "Device no # (0 is default)"}}},
    {Action::OpenVideoFile,
     action<openVideoFile>,
     0,
     "Initiate false recording from \"%0\"",
     {{ParamString, "Filename"}}},
};
const RegisteredAces<kActions> registeredActions;

}  // namespace
}  // namespace kestrel::camera

// A plug-in that exercises what no shipped plug-in reaches: no conditions,
// an action of six integer parameters, a text parameter left unread, a
// floating read, an expression with parameters, and (in the swapped build)
// two registrations in the opposite order.
#include "TestActions.h"
#include "kestrel/AceRegistry.h"
#include "kestrel/Routines.h"

namespace kestrel::testplugin {
namespace {

// Actions
ActionDef action0(action<recordSix>, 0, "Record %0 %1 %2 %3 %4 %5",
                  {{ParamExpression, "First"},
                   {ParamColour, "Second"},
                   {ParamExpression, "Third"},
                   {ParamColour, "Fourth"},
                   {ParamExpression, "Fifth"},
                   {ParamExpression, "Sixth"}});
ActionDef action1(action<ignoreText>, 0, "Ignore \"%0\"", {{ParamString, "Text to ignore"}});
ActionDef action2(action<recordPosition>, 0, "Move to %0, %1",
                  {{ParamExpression, "X pos"}, {ParamExpression, "Y pos"}});
ActionDef action3(action<recordFloating>, 0, "Record floating %0", {{ParamExpression, "Value"}});
#if defined(KESTREL_TEST_SWAPPED)
ActionDef action4(action<swapB>, 0, "Swap B", {});
ActionDef action5(action<swapA>, 0, "Swap A", {});
#else
ActionDef action4(action<swapA>, 0, "Swap A", {});
ActionDef action5(action<swapB>, 0, "Swap B", {});
#endif

// Expressions
ExpressionDef expression0(expression<firstReceived>, 0, "First received(", {});
ExpressionDef expression1(expression<sumOfTwo>, 0, "Sum(", {{ParamExpression, "First term"}, {ParamExpression, ""}});

}  // namespace
}  // namespace kestrel::testplugin

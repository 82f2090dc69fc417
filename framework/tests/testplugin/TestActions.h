/*
 * Declares the bodies that Aces.cpp wraps in action or expression for registration; an action
 * works through its object and reader, an expression returns its value.
 */
#pragma once

#include "kestrel/ParamReader.h"

namespace kestrel::testplugin {

void recordSix(RunObject& object, ParamReader& reader);
void ignoreText(RunObject& object, ParamReader& reader);
void recordPosition(RunObject& object, ParamReader& reader);
void recordFloating(RunObject& object, ParamReader& reader);
void swapA(RunObject& object, ParamReader& reader);
void swapB(RunObject& object, ParamReader& reader);
int32_t firstReceived(RunObject& object, ParamReader& reader);
int32_t sumOfTwo(RunObject& object, ParamReader& reader);

}  // namespace kestrel::testplugin

/*
 * Turns a reported error into the text of a message box, and the button pressed into the answer
 * that tells the error policy whether to run the failed step again.
 */
#include "ErrorBox.h"

#include "kestrel/Platform.h"

namespace kestrel::mainobject {

std::string boxText(const ReportedError& error) {
  std::string text = error.message + "\n\nAction: " + error.function;
  if (!error.file.empty()) {
    text += "\nFile: " + error.file;
  }
  if (error.line != 0) {
    text += "\nLine: " + std::to_string(error.line);
  }
  return text + "\nError code: " + std::to_string(error.code) +
         "\n\nAbort ends the application, Retry runs the failed step again, Ignore goes on without it.";
}

BoxAnswer askAboutError(const ReportedError& error) {
  const std::string text = boxText(error);
  switch (MessageBoxA(nullptr, text.c_str(), "Kestrel error",
                      MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_DEFBUTTON3 | MB_TASKMODAL)) {
    case IDABORT:
      return BoxAnswer::Abort;
    case IDRETRY:
      return BoxAnswer::Retry;
    default:  // Ignore, or a box that could not be shown
      return BoxAnswer::Ignore;
  }
}

}  // namespace kestrel::mainobject

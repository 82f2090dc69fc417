// cvRedirectError, cvError, cvGetErrStatus, cvSetErrStatus: cxcore 1.x's
// error status and error callback, kept once for the whole process.
//
// OpenCV 4.6 still exports these names, but only as leftovers: its cvError
// throws a C++ exception, its status is always 0, and the callback it takes
// is called only for its own C++ errors. Every module that links
// kestrel::opencv shares this one library, so an error raised in one plug-in
// reaches the callback another module installed: this is how the plug-ins
// report what fails and how a host listens.
#include "internal.hpp"

#include <mutex>

namespace {

struct ErrorState
{
    std::mutex lock; // held only to read or write the fields, never across a callback
    CvErrorCallback callback = nullptr;
    void* userdata = nullptr;
    int status = CV_StsOk;
};

ErrorState& errorState()
{
    static ErrorState state;
    return state;
}

const char* textOrEmpty(const char* text) { return text ? text : ""; }

} // namespace

KESTREL_CVLEGACY_API CvErrorCallback cvRedirectError(CvErrorCallback error_handler, void* userdata,
                                                     void** prev_userdata)
{
    ErrorState& state = errorState();
    std::lock_guard<std::mutex> hold(state.lock);
    if (prev_userdata)
        *prev_userdata = state.userdata;
    const CvErrorCallback previous = state.callback;
    state.callback = error_handler;
    state.userdata = error_handler ? userdata : nullptr;
    return previous;
}

KESTREL_CVLEGACY_API int cvReportError(int status, const char* func_name, const char* err_msg, const char* file_name,
                                       int line)
{
    ErrorState& state = errorState();
    CvErrorCallback callback = nullptr;
    void* userdata = nullptr;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        state.status = status;
        if (status == CV_StsOk)
            return CVLEGACY_ERROR_GO_ON;
        callback = state.callback;
        userdata = state.userdata;
    }
    if (!callback)
        return CVLEGACY_ERROR_GO_ON;
    // Outside the lock: a callback may install another one, or raise an
    // error itself.
    try {
        return callback(status, textOrEmpty(func_name), textOrEmpty(err_msg), textOrEmpty(file_name), line, userdata);
    } catch (...) {
        return CVLEGACY_ERROR_GO_ON;
    }
}

KESTREL_CVLEGACY_API void cvError(int status, const char* func_name, const char* err_msg, const char* file_name,
                                  int line)
{
    cvReportError(status, func_name, err_msg, file_name, line);
}

KESTREL_CVLEGACY_API int cvGetErrStatus()
{
    ErrorState& state = errorState();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.status;
}

KESTREL_CVLEGACY_API void cvSetErrStatus(int status)
{
    ErrorState& state = errorState();
    std::lock_guard<std::mutex> hold(state.lock);
    state.status = status;
}

// cvRedirectError / cvError / cvReportError / cvGetErrStatus / cvSetErrStatus.
#include "test_support.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks who hears an error, what status it leaves, and how handlers are put in and taken out. A
// test installs listen with a Listener's address as userdata; an error raised through cvError or
// cvReportError then adds a Raised to that Listener and gets its answer back. Handler and status
// last beyond a single call, so the ErrorHandling fixture clears both before each test, then puts
// the old handler back and clears the status after it.
struct Raised
{
    int status;
    std::string function, message, file;
    int line;
    void* userdata;
};

// What a handler saw, and what it answers.
struct Listener
{
    std::vector<Raised> raised;
    int answer = CVLEGACY_ERROR_GO_ON;
};

int listen(int status, const char* function, const char* message, const char* file, int line, void* userdata)
{
    // userdata must be a live Listener whenever listen is installed; nothing here checks it.
    Listener& listener = *static_cast<Listener*>(userdata);
    // The texts are copied into strings, so they can be read after the call. A null pointer could
    // not be copied this way, so the tests rely on null texts arriving as empty ones.
    listener.raised.push_back({status, function, message, file, line, userdata});
    return listener.answer;
}

// Puts back whatever handler the test found installed, so one test's handler
// never outlives it.
class ErrorHandling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One call takes the old handler off and hands back both halves of it, the function and
        // its userdata. TearDown needs the two together.
        original_ = cvRedirectError(nullptr, nullptr, &originalUserdata_);
        cvSetErrStatus(CV_StsOk);
    }
    void TearDown() override
    {
        // A Listener local to the test body is already destroyed here, so the handler pointing to
        // it has to come off.
        cvRedirectError(original_, originalUserdata_, nullptr);
        cvSetErrStatus(CV_StsOk);
    }

private:
    CvErrorCallback original_ = nullptr;
    void* originalUserdata_ = nullptr;
};

TEST_F(ErrorHandling, WithoutAHandlerAnErrorOnlySetsTheStatus)
{
    EXPECT_EQ(cvGetErrStatus(), CV_StsOk);
    cvError(CV_StsBadArg, "f", "bad", "file.cpp", 12);
    EXPECT_EQ(cvGetErrStatus(), CV_StsBadArg);
    // With no handler to ask, the answer is GO_ON, and a status without a name, such as 7, is
    // stored like any other.
    EXPECT_EQ(cvReportError(7, "g", "seven", "", 0), CVLEGACY_ERROR_GO_ON);
    EXPECT_EQ(cvGetErrStatus(), 7);
    cvSetErrStatus(CV_StsOk);
    EXPECT_EQ(cvGetErrStatus(), CV_StsOk);
}

TEST_F(ErrorHandling, TheHandlerGetsTheFiveValuesAndItsUserdata)
{
    Listener listener;
    EXPECT_EQ(cvRedirectError(listen, &listener, nullptr), nullptr);
    cvError(CV_StsNoMem, "cvCreateImage", "out of memory", "/src/alloc.cpp", 73);
    // Null texts arrive as empty ones.
    cvError(3, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(listener.raised.size(), 2u);
    const Raised& first = listener.raised[0];
    EXPECT_EQ(first.status, CV_StsNoMem);
    EXPECT_EQ(first.function, "cvCreateImage");
    EXPECT_EQ(first.message, "out of memory");
    EXPECT_EQ(first.file, "/src/alloc.cpp");
    EXPECT_EQ(first.line, 73);
    EXPECT_EQ(first.userdata, &listener);
    const Raised& second = listener.raised[1];
    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(second.function, "");
    EXPECT_EQ(second.message, "");
    EXPECT_EQ(second.file, "");
    EXPECT_EQ(cvGetErrStatus(), 3);
}

TEST_F(ErrorHandling, StatusOkIsNoError)
{
    Listener listener;
    cvRedirectError(listen, &listener);
    // Starts from an error status, so the CV_StsOk read at the end must have been set by the
    // cvError call, though no handler was told.
    cvSetErrStatus(CV_StsError);
    cvError(CV_StsOk, "f", "fine", "", 0);
    EXPECT_TRUE(listener.raised.empty());
    EXPECT_EQ(cvGetErrStatus(), CV_StsOk);
}

TEST_F(ErrorHandling, ReportErrorHandsBackTheHandlersAnswer)
{
    Listener listener;
    cvRedirectError(listen, &listener);
    for (int answer : {CVLEGACY_ERROR_RETRY, CVLEGACY_ERROR_GO_ON, 1, -1}) {
        listener.answer = answer;
        EXPECT_EQ(cvReportError(1, "f", "m", "", 0), answer);
    }
    EXPECT_EQ(listener.raised.size(), 4u);
}

TEST_F(ErrorHandling, HandlersChainAndComeOffLastFirst)
{
    Listener host, plugin;
    // Starts as non-null, so the null found below proves that the call wrote to it.
    void* previousUserdata = &plugin; // overwritten
    EXPECT_EQ(cvRedirectError(listen, &host, &previousUserdata), nullptr);
    EXPECT_EQ(previousUserdata, nullptr);
    // Both handlers are the same function, so only the userdata tells host and plugin apart.
    EXPECT_EQ(cvRedirectError(listen, &plugin, &previousUserdata), &listen);
    EXPECT_EQ(previousUserdata, &host);

    cvError(1, "f", "to the plug-in's handler only", "", 0);
    EXPECT_EQ(plugin.raised.size(), 1u);
    EXPECT_TRUE(host.raised.empty());

    void* removedUserdata = nullptr;
    // Taking the plug-in off means installing the pair it was given when it went on. The call
    // hands back the pair it removes, here listen with &plugin.
    EXPECT_EQ(cvRedirectError(listen, previousUserdata, &removedUserdata), &listen);
    EXPECT_EQ(removedUserdata, &plugin);
    cvError(2, "f", "to the host's handler again", "", 0);
    EXPECT_EQ(host.raised.size(), 1u);
    EXPECT_EQ(plugin.raised.size(), 1u);

    // Null puts back the default, which is silence.
    cvRedirectError(nullptr, &host);
    cvError(3, "f", "to nobody", "", 0);
    EXPECT_EQ(host.raised.size(), 1u);
    // The &host passed along with the null handler was not kept: asking again gives null for both.
    void* noUserdata = &host;
    EXPECT_EQ(cvRedirectError(nullptr, nullptr, &noUserdata), nullptr);
    EXPECT_EQ(noUserdata, nullptr);
}

TEST_F(ErrorHandling, AThrowingHandlerIsStoppedAndAnswersGoOn)
{
    cvRedirectError([](int, const char*, const char*, const char*, int, void*) -> int {
        throw std::runtime_error("a handler that throws");
    });
    // The exception must not reach the caller, and the status is set all the same.
    EXPECT_EQ(cvReportError(1, "f", "m", "", 0), CVLEGACY_ERROR_GO_ON);
    EXPECT_NO_THROW(cvError(1, "f", "m", "", 0));
    EXPECT_EQ(cvGetErrStatus(), 1);
}

// Nothing is locked while a handler runs: it may take itself out, put in
// another, and raise errors that reach the handler then installed.
TEST_F(ErrorHandling, AHandlerMayRedirectAndRaiseFromInside)
{
    // Static, because a lambda has to capture nothing to become a plain function pointer. It is
    // reset on the next line, as it would otherwise keep its entries when the test is repeated in
    // one process.
    static Listener inner;
    inner = Listener{};
    cvRedirectError([](int status, const char*, const char*, const char*, int, void*) -> int {
        cvRedirectError(listen, &inner);
        cvError(status + 100, "inner", "raised by the handler", "", 0);
        return CVLEGACY_ERROR_RETRY;
    });
    // The outer call still gets RETRY from the handler it started with, although that one has
    // replaced itself.
    EXPECT_EQ(cvReportError(5, "outer", "m", "", 0), CVLEGACY_ERROR_RETRY);
    ASSERT_EQ(inner.raised.size(), 1u);
    EXPECT_EQ(inner.raised[0].status, 105);
    // The nested error, 5 + 100 = 105, is the last to set the status; the outer call does not put
    // its 5 back afterwards.
    EXPECT_EQ(cvGetErrStatus(), 105);
    cvError(6, "later", "m", "", 0);
    EXPECT_EQ(inner.raised.size(), 2u);
}

} // namespace

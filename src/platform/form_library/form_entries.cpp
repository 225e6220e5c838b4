// The entries of the form library: each submission is a FormSubmission, its handle the object's address, known to
// the library until it is closed so that a stray handle is refused rather than followed.
#include "form_submission.h"

#include "storage/form_library_api.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace {

// The lock guards the set and the record of the last failed open. Find gives it up before
// returning, so a long exchange in FormAnswer does not hold up calls for other submissions.
struct Submissions {
    std::mutex lock;
    std::set<FormSubmission*> open;
    // Why the last open failed, for handle 0.
    int32_t openStatus = FORM_STATUS_OK;
    std::string openError;
};

Submissions& State() {
    static Submissions state;
    return state;
}

FormSubmission* Find(intptr_t handle) {
    Submissions& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // The address is only compared with the open ones; it is not followed unless it is among them.
    auto* submission = reinterpret_cast<FormSubmission*>(handle);
    return state.open.count(submission) ? submission : nullptr;
}

const char* const kUnknownHandle = "The form library was given a submission it does not know.";

} // namespace

extern "C" {

FORM_LIBRARY_EXPORT intptr_t FormOpen(const char* method, const char* action, const char* options) {
    auto submission = std::make_unique<FormSubmission>(method, action, ParseFormOptions(options));
    Submissions& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // The failed submission is destroyed on return, so its status and text are copied for handle
    // 0. They stay until another open fails; a successful open does not clear them.
    if (submission->Status() != FORM_STATUS_OK) {
        state.openStatus = submission->Status();
        state.openError = submission->ErrorText();
        return 0;
    }
    // Inserted before the release, so that the unique_ptr still frees the object if the insertion
    // throws. From the release on, FormClose is what deletes it.
    state.open.insert(submission.get());
    return reinterpret_cast<intptr_t>(submission.release());
}

FORM_LIBRARY_EXPORT void FormAddField(intptr_t handle, const char* name, const char* value) {
    if (FormSubmission* submission = Find(handle))
        submission->AddField(name, value);
}

// The first call sends the form and blocks until the exchange ends. The text belongs to the
// submission and goes with it at FormClose.
FORM_LIBRARY_EXPORT const char* FormAnswer(intptr_t handle) {
    FormSubmission* submission = Find(handle);
    return submission ? submission->Answer().c_str() : "";
}

FORM_LIBRARY_EXPORT int32_t FormStatus(intptr_t handle) {
    if (handle == 0) {
        Submissions& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        return state.openStatus;
    }
    FormSubmission* submission = Find(handle);
    return submission ? submission->Status() : FORM_STATUS_MISUSED;
}

FORM_LIBRARY_EXPORT const char* FormErrorText(intptr_t handle) {
    if (handle == 0) {
        Submissions& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        return state.openError.c_str();
    }
    FormSubmission* submission = Find(handle);
    return submission ? submission->ErrorText().c_str() : kUnknownHandle;
}

FORM_LIBRARY_EXPORT void FormClose(intptr_t handle) {
    Submissions& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto* submission = reinterpret_cast<FormSubmission*>(handle);
    // Erasing tells whether the handle was open, so closing 0 or the same handle twice does
    // nothing.
    if (state.open.erase(submission))
        delete submission;
}
}

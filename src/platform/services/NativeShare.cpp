/*
 * Builds a share request through chained setters; sharing copies it into a run-wide list, then
 * offers it to the system's sheet before the panel.
 */
#include "platform/services/NativeShare.h"

#include "platform/services/SharePanel.h"

namespace platform {
namespace {

std::vector<ShareRequest>& Requests() {
    static std::vector<ShareRequest> requests;
    return requests;
}

}  // namespace

NativeShare& NativeShare::AddFile(const std::string& path, const std::string& mime) {
    request_.files.push_back(path);
    // Pushed even when empty, so both lists stay index-aligned.
    request_.mimeTypes.push_back(mime);
    return *this;
}

NativeShare& NativeShare::SetSubject(const std::string& subject) {
    request_.subject = subject;
    return *this;
}

NativeShare& NativeShare::SetText(const std::string& text) {
    request_.text = text;
    return *this;
}

void NativeShare::Share() {
    // Recorded first, so requests the system's sheet takes are listed too.
    Requests().push_back(request_);
    if (ShareSheet::systemSheet && ShareSheet::systemSheet(request_)) return;
    SharePanel::Open(request_);
}

namespace ShareSheet {
const std::vector<ShareRequest>& requests() { return Requests(); }
// The systemSheet hook stays set.
void ResetForTests() { Requests().clear(); }
}  // namespace ShareSheet

}  // namespace platform

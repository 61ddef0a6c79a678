// The share sheet. A request names files, a subject and a text; Share() hands it to the
// system's sheet where the backend has one, else puts the desktop's share panel up (SharePanel: the picture and the text, with Copy text, Copy image, Open folder
// and Close) and keeps the request, so a test or the headless runner can read what was shared.
//
//   NativeShare().AddFile(path).SetSubject("VR AR Zentara").SetText(text).Share();
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ShareRequest {
    std::vector<std::string> files;
    std::vector<std::string> mimeTypes;  // one per file; empty: judged by the file
    std::string subject;
    std::string text;
};

class NativeShare {
public:
    NativeShare& AddFile(const std::string& path, const std::string& mime = "");
    NativeShare& SetSubject(const std::string& subject);
    NativeShare& SetText(const std::string& text);
    /// Opens the share panel with this request; returns at once (nothing is reported back).
    void Share();

private:
    ShareRequest request_;
};

namespace ShareSheet {
/// Every request shared in this run, oldest first.
const std::vector<ShareRequest>& requests();
/// The system's own share sheet, set by a backend that has one (the browser's Web Share API):
/// true when it took the request; false leaves it to the share panel.
inline bool (*systemSheet)(const ShareRequest& request) = nullptr;
void ResetForTests();
}  // namespace ShareSheet

}  // namespace platform

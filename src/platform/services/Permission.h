// Permissions the player gives the game (the camera, for the passthrough views). A request is
// answered later; a routine waits for it:
//
//   auto request = Permission::Request(Permission::kCamera);
//   const PermissionRequest* asked = request.get();  // the wait's lambda captures nothing that owns
//   co_await WaitUntil([asked] { return asked->isDone(); });
//
// Desktop: a small dialog over the game asks; a grant is remembered in the preferences store, so
// the player is asked once; a refusal is not, so the next request asks again. Headless: requests
// wait until the test answers them (AnswerPending) or grants beforehand (SetGranted).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class PermissionRequest {
public:
    explicit PermissionRequest(std::string permission) : permission_(std::move(permission)) {}
    const std::string& permission() const { return permission_; }
    bool isDone() const { return done_; }
    /// Meaningful once done.
    bool granted() const { return granted_; }
    void Answer(bool granted);

private:
    std::string permission_;
    bool done_ = false;
    bool granted_ = false;
};

namespace Permission {

inline constexpr const char* kCamera = "camera";

/// The player has granted it (in this run, or remembered from an earlier one).
bool HasUserAuthorized(std::string_view permission);
/// Asks the player; an already granted permission is answered at once.
std::shared_ptr<PermissionRequest> Request(std::string_view permission);
/// The desktop backend: requests open the dialog instead of waiting for a test.
void UseDialog(bool on);
bool usesDialog();
/// Answers every open request (the dialog's buttons; headless tests).
void AnswerPending(bool grant);
/// Requests not answered yet.
int pendingCount();
/// Tests: the state as if the player had answered earlier (a grant is also remembered).
void SetGranted(std::string_view permission, bool granted);
void ResetForTests();

}  // namespace Permission
}  // namespace platform

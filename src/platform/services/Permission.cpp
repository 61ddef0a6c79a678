/*
 * Holds the granted permissions and the requests still waiting in one process-wide State. A
 * request for a granted permission is answered on the spot; the others queue until AnswerPending
 * settles them all with one answer. Grants also go to PlayerPrefs while it is open, and a later
 * lookup copies them back into the set.
 */
#include "platform/services/Permission.h"

#include <set>
#include <vector>

#include "platform/services/PermissionDialog.h"
#include "platform/storage/PlayerPrefs.h"

namespace platform {
namespace {

struct State {
    // The transparent comparator lets count and find take a string_view without building a string.
    std::set<std::string, std::less<>> granted;
    std::vector<std::shared_ptr<PermissionRequest>> pending;
    bool dialog = false;
};

State& S() {
    static State state;
    return state;
}

std::string RememberedKey(std::string_view permission) { return "Zentara_permission_" + std::string(permission); }

void Remember(std::string_view permission, bool granted) {
    // With the store closed, a grant lasts for this run only.
    if (!PlayerPrefs::IsOpen()) return;
    if (granted) PlayerPrefs::SetInt(RememberedKey(permission), 1);
    else PlayerPrefs::DeleteKey(RememberedKey(permission));
}

}  // namespace

void PermissionRequest::Answer(bool granted) {
    // The first answer stands; later ones change nothing.
    if (done_) return;
    done_ = true;
    granted_ = granted;
}

namespace Permission {

bool HasUserAuthorized(std::string_view permission) {
    if (S().granted.count(permission)) return true;
    if (PlayerPrefs::IsOpen() && PlayerPrefs::GetInt(RememberedKey(permission), 0) == 1) {
        S().granted.insert(std::string(permission));
        return true;
    }
    return false;
}

std::shared_ptr<PermissionRequest> Request(std::string_view permission) {
    auto request = std::make_shared<PermissionRequest>(std::string(permission));
    if (HasUserAuthorized(permission)) {
        request->Answer(true);
        return request;
    }
    // Queued before the dialog is asked for, so that its answer finds this request in the list.
    S().pending.push_back(request);
    if (S().dialog) PermissionDialog::Open(request->permission());
    return request;
}

void UseDialog(bool on) { S().dialog = on; }
bool usesDialog() { return S().dialog; }

void AnswerPending(bool grant) {
    std::vector<std::shared_ptr<PermissionRequest>> open;
    // The queue is emptied before anything is answered, so no request is answered from it twice. A
    // refusal settles the requests but leaves earlier grants as they are.
    open.swap(S().pending);
    for (const auto& request : open) {
        if (grant) {
            S().granted.insert(request->permission());
            Remember(request->permission(), true);
        }
        request->Answer(grant);
    }
}

int pendingCount() { return static_cast<int>(S().pending.size()); }

void SetGranted(std::string_view permission, bool granted) {
    if (granted) S().granted.insert(std::string(permission));
    else if (auto it = S().granted.find(permission); it != S().granted.end()) S().granted.erase(it);
    Remember(permission, granted);
}

void ResetForTests() {
    S().granted.clear();
    S().pending.clear();
    S().dialog = false;
}

}  // namespace Permission
}  // namespace platform

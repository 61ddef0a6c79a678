// The desktop's share sheet: a panel over the game with the shared picture and text, and four
// buttons: "Copy text" (the clipboard), "Copy image" (the desktop's picture clipboard, where it
// has one), "Open folder" (the file's folder in the file manager; the status line says where the
// picture is when nothing could open it) and "Close". A new share replaces an open panel; the panel stays across scene loads.
#pragma once

#include "platform/scene/Component.h"
#include "platform/services/NativeShare.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

class SharePanel : public Component {
public:
    static constexpr const char* kName = "SharePanel";

    /// The panel on screen, or null.
    static inline Ref<SharePanel> current;

    /// Puts the panel up for the request (taking down one that is open).
    static SharePanel& Open(const ShareRequest& request);
    /// A file:// address of the directory, each byte outside the unreserved set percent-encoded.
    static std::string FolderUrl(const std::string& directory);

    ShareRequest request;
    Ref<Image> picture;  // shows the first file when it is a picture
    Ref<Text> bodyText;
    Ref<Text> statusText;  // what the last button did
    Ref<Button> copyTextButton;
    Ref<Button> copyImageButton;
    Ref<Button> openFolderButton;
    Ref<Button> closeButton;

    void OnClickCopyText();
    void OnClickCopyImage();
    void OnClickOpenFolder();
    void OnClickClose();
};

}  // namespace platform

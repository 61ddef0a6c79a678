/*
 * Builds the share panel in code and handles its buttons. Open takes down the current panel,
 * creates a new root with the component on it, stores the request and then lets the builders fill
 * the card from that stored copy. The click handlers work from the same copy and report through
 * the status line. The static reference to the current panel is what lets a new share replace the
 * old one.
 */
#include "platform/services/SharePanel.h"

#include <cctype>
#include <filesystem>

#include "platform/device/Application.h"
#include "platform/device/Clipboard.h"
#include "platform/render/ImageConversion.h"
#include "platform/services/OverlayPanel.h"
#include "platform/storage/FileIO.h"

namespace platform {
namespace {

using namespace OverlayPanel;

constexpr int kOverTheGame = 31000;  // under the ads, over every scene canvas
const Color kCard{0.05f, 0.07f, 0.15f, 0.97f};
const Color kNeon = Color::Hex(0x18FFFF);
const Color kButton = Color::Hex(0x00838F);

Button& LabelledButton(GameObject& parent, const std::string& caption, Vector2 min, Vector2 max) {
    // The caption names the button's object as well as being its text, so changing it also changes
    // the name the object is found by.
    Image& face = Panel(parent, caption, kButton, min, max);
    Label(face.gameObject(), "Label", caption, 36, Color::white());
    return *face.gameObject().AddComponent<Button>();
}

std::shared_ptr<Sprite> LoadPicture(const std::string& path) {
    // A file that cannot be read and one that cannot be decoded both give null, and the panel then
    // shows its "(no picture)" text.
    auto bytes = FileIO::ReadAllBytes(path);
    if (!bytes) return nullptr;
    auto texture = Texture2D::Create(1, 1, "Shared picture");
    if (!ImageConversion::LoadImage(*texture, *bytes)) return nullptr;
    return Sprite::Create(texture);
}

void BuildPictureAndText(GameObject& card, SharePanel& panel) {
    // Only the first file is shown, and the copy and folder buttons use that one too.
    const std::string file = panel.request.files.empty() ? "" : panel.request.files.front();
    Image* frame = &Panel(card, "PictureFrame", Color::black(), {0.03f, 0.26f}, {0.55f, 0.86f});
    frame->raycastTarget = false;
    panel.picture = Area(frame->gameObject(), "Picture", {0.01f, 0.01f}, {0.99f, 0.99f}).AddComponent<Image>();
    panel.picture->raycastTarget = false;
    panel.picture->preserveAspect = true;
    panel.picture->sprite = file.empty() ? nullptr : LoadPicture(file);
    if (!panel.picture->sprite) {
        // The image object stays in place without a sprite, so it is made clear to let the frame
        // and the text show.
        panel.picture->color = Color::clear();
        Label(frame->gameObject(), "NoPicture", "(no picture)", 32, Color::gray());
    }
    panel.bodyText = &Label(card, "Text", panel.request.text, 30, Color::white(), {0.58f, 0.26f}, {0.97f, 0.86f},
                            TextAnchor::UpperLeft);
}

void BuildButtons(GameObject& card, SharePanel& panel) {
    const bool hasFile = !panel.request.files.empty();
    // Anchors for four equal columns, each 0.22 wide with a gap of 0.02: button 0 spans 0.03 to
    // 0.25 and button 3 spans 0.75 to 0.97, leaving equal margins. A fifth button would run off
    // the card.
    auto at = [](int i) { return std::pair<Vector2, Vector2>{{0.03f + 0.24f * i, 0.05f}, {0.25f + 0.24f * i, 0.16f}}; };
    auto [m0, x0] = at(0);
    panel.copyTextButton = &LabelledButton(card, "Copy text", m0, x0);
    // The lambdas refer to the panel component itself, not to a local of this function, so they
    // remain valid after it returns, for as long as the panel exists.
    panel.copyTextButton->onClick.AddListener([&panel] { panel.OnClickCopyText(); });
    auto [m1, x1] = at(1);
    panel.copyImageButton = &LabelledButton(card, "Copy image", m1, x1);
    // Depends on a file being listed, not on its having loaded as a picture; a copy that fails
    // puts its reason in the status line.
    panel.copyImageButton->interactable = hasFile;
    panel.copyImageButton->onClick.AddListener([&panel] { panel.OnClickCopyImage(); });
    auto [m2, x2] = at(2);
    panel.openFolderButton = &LabelledButton(card, "Open folder", m2, x2);
    panel.openFolderButton->interactable = hasFile;
    panel.openFolderButton->onClick.AddListener([&panel] { panel.OnClickOpenFolder(); });
    auto [m3, x3] = at(3);
    panel.closeButton = &LabelledButton(card, "Close", m3, x3);
    panel.closeButton->onClick.AddListener([&panel] { panel.OnClickClose(); });
}

}  // namespace

SharePanel& SharePanel::Open(const ShareRequest& request) {
    if (current) Destroy(&current->gameObject());
    GameObject& root = Root(kName, kOverTheGame);
    auto* panel = root.AddComponent<SharePanel>();
    // Must come before the builders, which read the files and the text from the panel.
    panel->request = request;
    current = panel;

    Panel(root, "Dim", Color{0, 0, 0, 0.7f}, {0, 0}, {1, 1});  // catches stray presses
    GameObject& card = Panel(root, "Card", kCard, {0.1f, 0.1f}, {0.9f, 0.9f}).gameObject();
    Label(card, "Subject", request.subject, 56, kNeon, {0.03f, 0.87f}, {0.97f, 0.98f});
    BuildPictureAndText(card, *panel);
    panel->statusText = &Label(card, "Status", "", 30, Color::Hex(0xFFD740), {0.03f, 0.17f}, {0.97f, 0.25f});
    BuildButtons(card, *panel);
    return *panel;
}

std::string SharePanel::FolderUrl(const std::string& directory) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes are taken as unsigned: a negative char would be outside what isalnum accepts and
    // would give a negative index into the hex digits.
    for (unsigned char c : directory) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

void SharePanel::OnClickCopyText() {
    Clipboard::SetText(request.text);
    statusText->text = "Text copied";
}

void SharePanel::OnClickCopyImage() {
    // Checked here as well as on the button, since the handler is public and front() on an empty
    // list is undefined.
    if (request.files.empty()) return;
    std::string why;
    statusText->text = Clipboard::SetImage(request.files.front(), &why) ? "Image copied" : why;
}

void SharePanel::OnClickOpenFolder() {
    if (request.files.empty()) return;
    std::error_code ec;
    // A file address needs a full path: "shots/a.png" under "/home/p" gives the folder
    // "/home/p/shots". If the path cannot be made absolute, it is used as the request gave it.
    std::filesystem::path file = std::filesystem::absolute(request.files.front(), ec);
    const std::string directory = (ec ? std::filesystem::path(request.files.front()) : file).parent_path().string();
    std::string why;
    if (Application::OpenFolder(FolderUrl(directory), &why)) statusText->text = "Opened " + directory;
    else statusText->text = "Could not open the folder (" + why + "); the picture is in " + directory;
}

void SharePanel::OnClickClose() {
    Destroy(&gameObject());
    current = nullptr;
}

}  // namespace platform

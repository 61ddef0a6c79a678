// frame_pictures DIR: the frames the window benchmarks measure, drawn on stepped time so that
// every build draws the same game: the arena with its robots in the normal, VR and AR views,
// and the heaviest terrace, as DIR/arena-normal.png, arena-vr.png, arena-ar.png, terrace.png
// (1280 × 720). Pictures of two builds are held together with compare_pictures.
#include <cstdio>
#include <filesystem>
#include <string>

#include "../sim/HeaviestTerrace.h"
#include "content/GameSession.h"
#include "content/RobotKinds.h"
#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/PlayerHealth.h"
#include "enemies/RoboHealth.h"
#include "platform/app/Engine.h"
#include "platform/app/desktop/DesktopApp.h"
#include "platform/device/camera/WebCamTexture.h"
#include "platform/math/Random.h"
#include "platform/scene/Find.h"
#include "platform/storage/PlayerPrefs.h"

using namespace platform;

namespace {

// As the arena benchmark: the level goes on and robots come out of the pool until 20 fly.
void KeepTwentyRobots() {
    if (CareerRoboSpawn* spawner = CareerRoboSpawn::instance.get()) spawner->totalRobosSpawned = 1000000;
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->currentHealth = health->maxHealth;
    ObjectsPooler* pool = ObjectsPooler::instance.get();
    if (!pool) return;
    // Only the shortfall is taken from the pool: with 17 alive, i runs 17, 18, 19 and picks names
    // 2, 0 and 1; with 20 or more nothing is added.
    int alive = static_cast<int>(FindObjectsOfType<RoboHealth>().size());
    const std::vector<std::string> names = zentara::RobotNames();
    for (int i = alive; i < 20; ++i) {
        // The braces fix the order of the three draws as x, y, z, so a given random sequence puts
        // the robots in the same places. LookRotation(-at) turns each one towards the origin.
        Vector3 at{Random::Range(-60.0f, 60.0f), Random::Range(5.0f, 40.0f), Random::Range(70.0f, 130.0f)};
        pool->InstantiatePooledObject(names[static_cast<size_t>(i) % 3], at, Quaternion::LookRotation(-at));
    }
}

// Returns null after printing the reason, so callers test the pointer before they use it.
std::unique_ptr<DesktopApp> Window() {
    DesktopOptions options;
    options.capFrameRate = false;
    options.audio = false;
    // Each frame advances the game by the same 1/60 s that the loops below pass to BeforeFrame,
    // however long the drawing takes.
    options.fixedFrameSeconds = 1 / 60.0;
    std::string why;
    auto app = DesktopApp::Open(options, &why);
    if (!app) std::fprintf(stderr, "frame_pictures: no window: %s\n", why.c_str());
    return app;
}

bool Write(DesktopApp& app, const std::string& path) {
    if (auto error = app.WriteScreenshot(path)) {
        std::fprintf(stderr, "frame_pictures: %s\n", error->c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Each view gets its own window and a new session with the same setup and seed. The inner block
// ends the session before Engine::Shutdown, and the window goes last, when app leaves scope.
bool Arena(const std::string& dir, zentara::ViewChoice view) {
    auto app = Window();
    if (!app) return false;
    bool written = false;
    {
        zentara::GameSetup setup;
        setup.level = 2;
        setup.mode = 0;
        setup.autoplay = true;
        setup.seed = 3;
        setup.view = view;
        WebCamTexture::AddSyntheticCamera({});
        zentara::GameSession session(setup);
        // 150 frames of 1/60 s are 2.5 s of game time before the picture is taken.
        for (int i = 0; i < 150; ++i) {
            KeepTwentyRobots();
            session.BeforeFrame(1 / 60.0f);
            app->RunFrame();
            session.AfterFrame();
        }
        // Taken inside the block, while the session and its scene still exist.
        written = Write(*app, dir + "/arena-" + zentara::ViewChoiceName(view) + ".png");
    }
    Engine::Shutdown();
    return written;
}

bool Terrace(const std::string& dir) {
    auto app = Window();
    if (!app) return false;
    bool written = false;
    {
        zentara::GameSession session(zentara::bench::HeaviestTerraceSetup(3));
        zentara::bench::AskForTheMost();
        auto frame = [&] {
            zentara::bench::KeepEveryoneAlive();
            session.BeforeFrame(1 / 60.0f);
            app->RunFrame();
            session.AfterFrame();
        };
        frame();
        zentara::bench::HoldTheMines();
        // Runs until AllSent, but for 3600 frames (one minute of game time) at most, so the wait
        // is bounded. The 180 frames after it add three more seconds before the picture.
        for (int i = 0; i < 60 * 60 && !zentara::bench::AllSent(); ++i) frame();
        for (int i = 0; i < 3 * 60; ++i) frame();
        written = Write(*app, dir + "/terrace.png");
    }
    Engine::Shutdown();
    return written;
}

}  // namespace

// Exits 2 on wrong usage, 1 when the store cannot be opened or a picture fails, and 0 when all
// four are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frame_pictures DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string prefs = dir + "/prefs";
    // Creates DIR as well when it is missing, since the store's folder lies inside it.
    std::filesystem::create_directories(prefs);
    if (auto error = PlayerPrefs::Open(prefs)) {
        std::fprintf(stderr, "frame_pictures: %s\n", error->c_str());
        return 1;
    }
    bool ok = true;
    // The call stands left of && so that a failed view does not keep the later ones from being
    // drawn.
    for (zentara::ViewChoice view : {zentara::ViewChoice::normal, zentara::ViewChoice::vr, zentara::ViewChoice::ar})
        ok = Arena(dir, view) && ok;
    ok = Terrace(dir) && ok;
    // The store is closed before its folder is deleted.
    PlayerPrefs::Close();
    std::filesystem::remove_all(prefs);
    return ok ? 0 : 1;
}

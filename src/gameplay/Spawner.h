// The portal's own sequence: wait, open, send a wave of flying robots through distinct start
// points with short random gaps, linger, close and go back to the pool. Which kinds come
// depends on the career level (kinds unlock as it rises), the play mode and what is in the game.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/scene/Component.h"

class Spawner : public platform::Component {
public:
    platform::Ref<platform::Animator> anim;  // triggers "PortalOpen" and "PortalClose"
    platform::Ref<platform::AudioSource> transitionAudio;  // on opening and on closing
    platform::Ref<platform::AudioSource> portalAudio;      // the hum while open
    std::vector<platform::Ref<platform::Transform>> startPts;  // spawn points, children of the portal
    std::vector<std::string> robos;  // pool names of the robot kinds, by kind; at least 7
    int maxSpawnNumber = 5;          // robots per opening
    std::vector<int> roboSpawnAt;    // career level from which each kind joins; ascending, at least 7

    void OnEnable() override;

    /// A kind in [min, max) not yet sent in this opening; kind 0 may come any number of times.
    int GetUniqueRobo(int min, int max);
    /// A start point not yet used since the points were last all used.
    int GetUniqueStartPt();

private:
    platform::Routine Spawn();
    void SendRobot();
    int CheckRoboToSpawn();
    int CheckRoboToSpawnMulti();

    std::vector<int> startPtList;
    std::vector<int> uniqueRoboList;
};

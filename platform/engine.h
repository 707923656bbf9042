#pragma once
// The engine: the services every component reaches, and the frame loop.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/ui/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace ct {

class SaveStore;
class Renderer;
class Scene;

class Engine {
 public:
  // `store` must outlive the engine.
  Engine(SaveStore& store, std::uint64_t seed);
  ~Engine();

  Time& time() { return time_; }
  Input& input() { return input_; }
  SaveStore& store() { return store_; }
  AudioSystem& audio() { return audio_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  SceneManager& scenes() { return scenes_; }
  Scene& scene() { return *scenes_.current(); }
  // The rewarded-video service, and the local ad network behind it (its settings).
  AdService& ads() { return *ads_; }
  LocalAdNetwork& adNetwork() { return *ads_; }

  // Draws into `renderer` after each frame (null: no drawing).
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  // Called at the start of each frame, before input is handled (the run harness).
  void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
  // Called in the input phase after pointers reach the controls (key and gamepad bindings).
  void setInputPhase(std::function<void()> hook) { inputPhase_ = std::move(hook); }

  // One frame that lasted `frameSeconds` of real time.
  void frame(float frameSeconds);
  // Pause, focus loss and exit: the saved state goes to disk now.
  void flushStore();

  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

 private:
  SaveStore& store_;
  Time time_;
  Input input_;
  AudioSystem audio_;
  Random random_;
  Log log_;
  SceneManager scenes_;
  std::unique_ptr<LocalAdNetwork> ads_;  // ends before the scenes; their subscriptions then lapse
  Renderer* renderer_ = nullptr;
  std::function<void()> beforeFrame_;
  std::function<void()> inputPhase_;
  bool quit_ = false;
};

}  // namespace ct

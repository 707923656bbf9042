#pragma once
// The engine: the services every component reaches, and the frame loop.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/ui/bindings.h"
#include "platform/ui/device.h"
#include "platform/ui/focus.h"
#include "platform/ui/input.h"
#include "platform/core/log.h"
#include "platform/core/phase_times.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace ct {

class SaveStore;
class Renderer;
class Scene;

class Engine {
 public:
  // `store` must outlive the engine. `ads` sets up the local ad network.
  Engine(SaveStore& store, std::uint64_t seed, const AdSettings& ads = {});
  ~Engine();

  Time& time() { return time_; }
  Input& input() { return input_; }
  // The keys and gamepad inputs the game bound to its controls (its action table).
  Bindings& bindings() { return bindings_; }
  // The button the keys and gamepads reach on the screen's panels (its table is the game's).
  Focus& focus() { return focus_; }
  SaveStore& store() { return store_; }
  AudioSystem& audio() { return audio_; }
  // The screen (full or a window, kept awake) and vibration.
  Device& device() { return device_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  // What start-up cost, phase by phase (see phase_times.h).
  PhaseTimes& phases() { return phases_; }
  SceneManager& scenes() { return scenes_; }
  Scene& scene() { return *scenes_.current(); }
  // The rewarded-video service, and the ad unit id the game asks it for.
  AdService& ads() { return *ads_; }
  // A rewarded video covers the game now.
  bool videoShowing() const { return ads_->showing(); }
  const std::string& adUnitId() const { return ads_->settings().unitId; }

  // Draws into `renderer` after each frame (null: no drawing).
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  // Called at the start of each frame, before input is handled (the run harness).
  void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }

  // One frame that lasted `frameSeconds` of real time.
  void frame(float frameSeconds);
  // Pause and exit: the saved state goes to disk now.
  void flushStore();
  // The player left the game (focus lost, sent to the background): the saved state goes
  // to disk now, and in the next input phase the controls let go and the bindings do
  // what the game's table says.
  void loseFocus();

  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

 private:
  SaveStore& store_;
  Time time_;
  Input input_;
  Bindings bindings_;
  Focus focus_;
  AudioSystem audio_;
  Device device_;  // outlives the scenes, whose components let go of it as they end
  Random random_;
  Log log_;
  PhaseTimes phases_;  // before the scenes: their worker times its builds into it
  SceneManager scenes_;
  std::unique_ptr<LocalAdNetwork> ads_;  // ends before the scenes; their subscriptions then lapse
  Renderer* renderer_ = nullptr;
  std::function<void()> beforeFrame_;
  bool quit_ = false;
};

}  // namespace ct

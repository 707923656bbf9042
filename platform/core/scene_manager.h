#pragma once
// Scenes by number: loaded at once (the new scene is live in the next frame) or in the
// background, where the scene is built off the game thread (on the manager's one
// worker, see worker.h) and switched in only once its handle allows activation.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/worker.h"

namespace ct {

class Engine;
class Scene;

// Builds the content of a scene: objects, components, templates. It may run on a
// background thread, so it touches only the scene it builds and thread-safe caches.
using SceneBuilder = std::function<void(Scene&)>;

class SceneLoad {
 public:
  // While false, a finished background load waits; set it true to let it switch.
  std::atomic<bool> allowSceneActivation{true};
  bool isDone() const { return done_.load(); }
  int scene() const { return number_; }

 private:
  friend class SceneManager;
  int number_ = 0;
  std::atomic<bool> done_{false};
  std::unique_ptr<Scene> built_;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void add(int number, std::string name, SceneBuilder builder);
  // Every scene added so far is built by its own builder and then by `more` (a test's
  // probes in every scene of the game).
  void extendBuilders(const SceneBuilder& more);
  bool has(int number) const { return builders_.count(number) != 0; }
  int count() const { return static_cast<int>(builders_.size()); }

  // Replaces the current scene by a fresh copy of `number` at the end of this frame.
  // A pending background load is dropped.
  void load(int number);
  // Starts building `number` on the worker; it replaces the current scene once
  // it is built and its handle allows activation.
  std::shared_ptr<SceneLoad> loadInBackground(int number);

  Scene* current() const { return current_.get(); }
  int currentNumber() const;
  // Applies a pending load (the "pending scene load" phase of the frame). Returns
  // true when the scene changed.
  bool applyPending();
  // Builds scene `number` on this thread and makes it current at once (start-up).
  void openNow(int number);

 private:
  std::unique_ptr<Scene> build(int number) const;
  void dropBackground();

  Engine& engine_;
  std::map<int, std::pair<std::string, SceneBuilder>> builders_;
  std::unique_ptr<Scene> current_;
  int pendingNow_ = -1;
  std::shared_ptr<SceneLoad> background_;
  Worker worker_;  // builds background_, and every background scene after it
};

}  // namespace ct

#include "platform/core/scene_manager.h"

#include <cassert>
#include <exception>

#include "platform/engine.h"
#include "platform/core/scene.h"

namespace ct {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  dropBackground();
  current_.reset();
}

void SceneManager::add(int number, std::string name, SceneBuilder builder) {
  builders_[number] = {std::move(name), std::move(builder)};
}

void SceneManager::extendBuilders(const SceneBuilder& more) {
  for (auto& [number, named] : builders_)
    named.second = [own = std::move(named.second), more](Scene& scene) {
      own(scene);
      more(scene);
    };
}

std::unique_ptr<Scene> SceneManager::build(int number) const {
  auto it = builders_.find(number);
  assert(it != builders_.end() && "no such scene");
  PhaseTimer building(&engine_.phases(), Phase::SceneBuild);
  auto scene = std::make_unique<Scene>(engine_, number, it->second.first);
  it->second.second(*scene);
  return scene;
}

int SceneManager::currentNumber() const { return current_ ? current_->number() : -1; }

void SceneManager::load(int number) {
  if (!has(number)) {
    engine_.log().line("there is no scene " + std::to_string(number) + "; staying here");
    return;
  }
  pendingNow_ = number;
}

std::shared_ptr<SceneLoad> SceneManager::loadInBackground(int number) {
  dropBackground();
  auto load = std::make_shared<SceneLoad>();
  load->number_ = number;
  if (!has(number)) {
    engine_.log().line("there is no scene " + std::to_string(number) + " to load");
    return load;  // never done, never switches
  }
  // background_ keeps the load alive until the job has run: it is let go only after
  // worker_.finish().
  SceneLoad* raw = load.get();
  worker_.post([this, raw, number] {
    try {
      raw->built_ = build(number);
    } catch (const std::exception& e) {
      engine_.log().line(std::string("loading a scene failed: ") + e.what());
    }
    raw->done_.store(true);
  });
  background_ = load;
  return load;
}

void SceneManager::dropBackground() {
  if (!background_) return;
  worker_.finish();
  background_->built_.reset();
  background_.reset();
}

bool SceneManager::applyPending() {
  std::unique_ptr<Scene> next;
  if (pendingNow_ >= 0) {
    int number = pendingNow_;
    pendingNow_ = -1;
    dropBackground();
    next = build(number);
  } else if (background_ && background_->allowSceneActivation.load()) {
    // Once allowed, the switch comes at the end of this frame, waiting for the rest of
    // the build if need be: the frame never depends on how fast the worker was, so a
    // seeded run replays exactly.
    worker_.finish();
    next = std::move(background_->built_);
    background_.reset();
    if (!next) return false;  // the build failed; it was reported
  } else {
    return false;
  }
  current_.reset();  // the old scene goes before the new one wakes
  current_ = std::move(next);
  current_->activate();
  return true;
}

void SceneManager::openNow(int number) {
  pendingNow_ = number;
  applyPending();
}

}  // namespace ct

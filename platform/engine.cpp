#include "platform/engine.h"

#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace ct {

Engine::Engine(SaveStore& store, std::uint64_t seed, const AdSettings& ads)
    : store_(store),
      random_(seed),
      scenes_(*this),
      ads_(std::make_unique<LocalAdNetwork>(scenes_, time_, log_, seed)) {
  ads_->configure(ads);
  audio_.setPhases(&phases_);
}

Engine::~Engine() { flushStore(); }

void Engine::flushStore() { store_.flush(); }

void Engine::loseFocus() {
  store_.flush();
  input_.focusLost();
}

// The frame, phase by phase. Scripts act before input is handled. Input reaches a
// component through a control's handler, before which the start steps that are due run
// (Canvas), or in its own frame step, which follows its start: so nothing reaches a
// component before its start, however much comes in one frame, and the start steps
// phase starts what no input asked for. The physics contacts are recorded in the step
// and delivered after it, once the start steps have run (a component never hears of a
// contact before its start); what steps create or destroy takes effect at the flush; a
// scene load replaces the scene before drawing.
void Engine::frame(float frameSeconds) {
  time_.beginFrame(frameSeconds);
  device_.followOutput();                           // what the window did of itself
  if (beforeFrame_) beforeFrame_();                 // the run harness: script lines
  Scene& scene = *scenes_.current();
  input_.beginFrame();                              // input: this frame's events
  scene.canvas().handle(input_.pointerEvents());    //   pointers to the controls
  focus_.apply(input_, scene);                      //   keys and gamepads that move the focus
  bindings_.apply(focus_.passed(), scene.canvas()); //   the rest: bound keys, gamepads, focus loss
  ads_->drain();                                    // rewarded videos: countdown, notices
  scene.physics().step(time_.deltaTime());          // physics step, contacts recorded
  scene.runStarts();                                // start steps
  scene.physics().deliverContacts();                // contact steps
  scene.runUpdates();                               // frame steps
  scene.runWaits();                                 // waits that are due
  scene.runAnimators(time_.deltaTime(), time_.frameTime());  // animators: states, keys, events
  scene.flush();                                    // destruction and new objects
  scenes_.applyPending();                           // a pending scene load
  store_.flush();                                   // this frame's saved keys, whole
  audio_.step(time_.frameTime());                   // music: fades and ducking
  if (renderer_) {                                  // draw
    PhaseTimer drawing(&phases_, Phase::Drawing);
    if (time_.frameCount() == 1) renderer_->prepare(*scenes_.current());
    drawScene(*scenes_.current(), *renderer_);
    renderer_->end();
  }
}

}  // namespace ct

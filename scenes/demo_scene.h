#pragma once
// A small scene that shows the engine at work until the street is built: a sprite
// strolling across the view, a title, a button whose presses a label counts, and a
// hold button that stops the clock while it is held.
// Objects: "Walker" (tag "demo"), "Title", "Counter", "DemoButton" (operation
// "DemoPress", plays "buttonsound"), "DemoHold" (press "DemoHold", release "DemoLetGo").

namespace ct {

class Scene;

void buildDemoScene(Scene& scene);

}  // namespace ct

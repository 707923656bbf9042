/*
 * Finds the menu once at start, but reads its `goscene` only in scenego, so the latest choice
 * counts.
 */
#include "flow/scenechangeeffect.h"

#include "flow/menu_manager.h"
#include "platform/engine.h"
#include "platform/core/object.h"

namespace ct {

void Scenechangeeffect::start() { menu_ = gamemanager->get<MenuManager>(); }

void Scenechangeeffect::scenego() { engine().scenes().load(menu_->goscene); }

}  // namespace ct

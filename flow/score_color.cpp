/*
 * Recolours the label found on `score`; where asserts are compiled out, a missing label is
 * skipped.
 */
#include "flow/score_color.h"

#include <cassert>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace ct {

void ScoreColor::colorchange() {
  Label* label = score->get<Label>();
  assert(label && "the score object carries a label");
  if (label) label->setColor(nightcolor);
}

}  // namespace ct

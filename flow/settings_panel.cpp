#include "flow/settings_panel.h"

#include <string>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"

namespace ct {

void SettingsPanel::goSettings() {
  click();
  object().setActive(true);
  for (const Row& r : rows) show(r, &engine().log());
  focus(0);
}

void SettingsPanel::settingsBack() {
  click();
  object().setActive(false);
}

// Adding size - 1 keeps the remainder from going negative: of 4 rows, row 0 goes to (0 + 3) % 4 =
// 3. There must be at least one row.
void SettingsPanel::settingsUp() { focus((focus_ + int(rows.size()) - 1) % int(rows.size())); }
void SettingsPanel::settingsDown() { focus((focus_ + 1) % int(rows.size())); }
void SettingsPanel::settingsLess() { change(focus_, -1); }
void SettingsPanel::settingsMore() { change(focus_, 1); }
void SettingsPanel::settingsChoose() { choose(focus_); }

void SettingsPanel::change(int row, int steps) {
  focus(row);
  const Row& r = rows[std::size_t(row)];
  if (r.kind == Kind::Opens) return;
  const int now = valueOf(r, nullptr);
  const int next = r.kind == Kind::Switch ? 1 - now : now + steps * r.step;
  click();
  r.setting->write(engine().store(), next);
  if (changed) changed();
  refresh();
}

void SettingsPanel::refresh() {
  for (const Row& r : rows) show(r, nullptr);
}

// Enter or A: a switch flips, a row that opens opens; an amount stays as it is.
void SettingsPanel::choose(int row) {
  const Row& r = rows[std::size_t(row)];
  if (r.kind == Kind::Switch) return change(row, 1);
  focus(row);
  if (r.kind != Kind::Opens) return;
  click();
  if (r.open) r.open();
}

void SettingsPanel::click() {
  if (buttonsource && buttonsound) buttonsource->playOneShot(buttonsound);
}

void SettingsPanel::focus(int row) {
  focus_ = row;
  Object* mark = focusMark.get();
  Object* target = rows[std::size_t(row)].row.get();
  if (!mark || !target) return;
  mark->transform.position = target->transform.position;
}

int SettingsPanel::valueOf(const Row& r, Log* log) {
  SaveStore& store = engine().store();
  const int stored = r.setting->read(store, log);
  if (!r.current) return stored;
  const int now = r.current();
  if (now != stored) r.setting->write(store, now);
  return now;
}

void SettingsPanel::show(const Row& r, Log* log) {
  Label* label = r.value.get();
  if (!label || !r.setting) return;
  const int value = valueOf(r, log);
  if (r.kind == Kind::Switch) label->setText(value ? "ON" : "OFF");
  else label->setText(std::to_string(value) + "%");
}

}  // namespace ct

#include "platform/ui/action_table.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/store/setting.h"
#include "platform/ui/key_names.h"

namespace ct {

namespace {

std::string keySetting(const BoundAction& a) { return std::string(Setting::kPrefix) + "key." + a.name; }
std::string padSetting(const BoundAction& a) { return std::string(Setting::kPrefix) + "pad." + a.name; }

// One more than the place in the enum, because 0 in the save stands for the game's own;
// `loadBindings` takes the one off again.
std::int32_t padNumber(PadInput input) { return std::int32_t(input) + 1; }

bool rebindable(const ActionTable& t, int action) {
  return action >= 0 && action < int(t.actions.size()) && !t.actions[std::size_t(action)].name.empty();
}

// The result points into `t.kept`, so it lasts only while that list is unchanged.
const std::pair<std::string, int>* keptKey(const ActionTable& t, std::string_view key) {
  for (const auto& k : t.kept)
    if (k.first == key) return &k;
  return nullptr;
}

// The player's source takes the place of the action's first one of its kind (the one
// the player chooses); the others, the game's own, stay beside it unless one is that
// source.
template <class Source>
void replace(std::vector<std::pair<Source, int>>& bound, int action, const Source& source) {
  auto first = std::find_if(bound.begin(), bound.end(), [action](const auto& b) { return b.second == action; });
  if (first == bound.end()) {
    bound.emplace_back(source, action);
    return;
  }
  first->first = source;
  for (auto b = first + 1; b != bound.end();)
    b = b->second == action && b->first == source ? bound.erase(b) : b + 1;
}

template <class Source>
bool eachOnce(const std::vector<std::pair<Source, int>>& bound) {
  // Compares the sources alone, so one listed twice for the same action fails as well.
  for (auto a = bound.begin(); a != bound.end(); ++a)
    for (auto b = a + 1; b != bound.end(); ++b)
      if (a->first == b->first) return false;
  return true;
}

// No source bound to two actions, and no key the game reads by itself bound at all.
bool consistent(const ActionTable& t) {
  return eachOnce(t.keys) && eachOnce(t.pad) &&
         std::none_of(t.keys.begin(), t.keys.end(), [&t](const auto& k) { return keptKey(t, k.first); });
}

void sayBad(Log* log, const std::string& setting, std::int32_t value, const char* what) {
  if (log)
    log->line("the setting " + setting + " holds " + std::to_string(value) + ", which names no " + what +
              " that action takes; using the game's own");
}

// Writes `value` under `setting` when it changes what the save holds (0 and nothing
// mean the same).
void store(SaveStore& save, const std::string& setting, std::int32_t value) {
  if (save.find(setting).value_or(0) != value) save.setInt(setting, value);
}

}  // namespace

int ActionTable::actionOfKey(std::string_view key) const {
  for (const auto& [k, action] : keys)
    if (k == key) return action;
  return -1;
}

int ActionTable::actionOfPad(PadInput input) const {
  for (const auto& [p, action] : pad)
    if (p == input) return action;
  return -1;
}

std::vector<std::string_view> ActionTable::keysOf(int action) const {
  std::vector<std::string_view> out;
  for (const auto& [k, a] : keys)
    if (a == action) out.push_back(k);
  return out;
}

std::vector<PadInput> ActionTable::padOf(int action) const {
  std::vector<PadInput> out;
  for (const auto& [p, a] : pad)
    if (a == action) out.push_back(p);
  return out;
}

Rebinding rebindKey(ActionTable& t, int action, std::string_view key) {
  if (!rebindable(t, action) || !t.actions[std::size_t(action)].takesKey) return {Rebinding::Outcome::Fixed};
  // Asked before the key's number, so a key the game reads itself is reported as such, with its
  // action, even if it has no number.
  if (const auto* kept = keptKey(t, key)) return {Rebinding::Outcome::Kept, kept->second};
  if (keyNumber(key) == 0) return {Rebinding::Outcome::Unknown};
  const int owner = t.actionOfKey(key);
  // A key the action already has goes through: its other keys are dropped and this one stays.
  if (owner >= 0 && owner != action) return {Rebinding::Outcome::Taken, owner};
  // The key is copied into a string before the list changes, so a view taken from `keysOf` on this
  // same table may be passed in.
  replace(t.keys, action, std::string(key));
  return {};
}

Rebinding rebindPad(ActionTable& t, int action, PadInput input) {
  if (!rebindable(t, action)) return {Rebinding::Outcome::Fixed};
  // The cast turns a negative value into a huge one, so this one test covers both ends.
  if (std::size_t(input) >= kPadInputs) return {Rebinding::Outcome::Unknown};
  const int owner = t.actionOfPad(input);
  if (owner >= 0 && owner != action) return {Rebinding::Outcome::Taken, owner};
  replace(t.pad, action, input);
  return {};
}

ActionTable loadBindings(const ActionTable& defaults, const SaveStore& save, Log* log) {
  ActionTable t = defaults;
  for (std::size_t a = 0; a < defaults.actions.size(); ++a) {
    const BoundAction& action = defaults.actions[a];
    if (action.name.empty()) continue;
    const std::string keyName = keySetting(action), padName = padSetting(action);
    if (const auto stored = save.find(keyName); stored && *stored != 0) {
      const std::string_view key = keyNamed(*stored);
      if (key.empty() || !action.takesKey || keptKey(defaults, key)) sayBad(log, keyName, *stored, "key");
      else replace(t.keys, int(a), std::string(key));
    }
    if (const auto stored = save.find(padName); stored && *stored != 0) {
      // The range is checked before the cast: 1 becomes the first input and `kPadInputs` the last.
      if (*stored < 1 || *stored > std::int32_t(kPadInputs)) sayBad(log, padName, *stored, "gamepad input");
      else replace(t.pad, int(a), PadInput(*stored - 1));
    }
  }
  // Checked only after all actions are read, since a clash may be passing. If two actions have
  // swapped keys, the first one read takes a key the second still holds until its own turn comes.
  if (consistent(t)) return t;
  if (log) log->line("the settings under " + std::string(Setting::kPrefix) +
                     "key. and pad. give one key or gamepad input to two actions; using the game's own for all");
  // One clash sets aside every stored binding, the good ones too; the save itself is not changed.
  return defaults;
}

void saveBindings(const ActionTable& t, const ActionTable& defaults, SaveStore& save) {
  // Both tables are read by the same index, so they must list their actions in the same order.
  for (std::size_t a = 0; a < t.actions.size() && a < defaults.actions.size(); ++a) {
    const BoundAction& action = t.actions[a];
    if (action.name.empty()) continue;
    const std::vector<std::string_view> keys = t.keysOf(int(a));
    const std::vector<PadInput> pad = t.padOf(int(a));
    const bool ownKeys = keys == defaults.keysOf(int(a)), ownPad = pad == defaults.padOf(int(a));
    // Only the first key is kept, which is all there is after a rebinding. An action left with no
    // key stores 0 and so loads with the game's own keys again.
    store(save, keySetting(action), ownKeys || keys.empty() ? 0 : keyNumber(keys.front()));
    store(save, padSetting(action), ownPad || pad.empty() ? 0 : padNumber(pad.front()));
  }
}

}  // namespace ct

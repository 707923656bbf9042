#pragma once
// A player's setting (a volume, a layout, the screen), kept in the save store beside the
// game's saved keys and never among them: every setting's name starts with "settings.",
// which no saved key does, so a setting can neither take nor spoil a key's value. A
// setting that was never written, is not a number or lies outside its range reads as
// its default; such a bad value is said once a run in the log.

#include <cstdint>
#include <string_view>

namespace ct {

class Log;
class SaveStore;

class Setting {
 public:
  static constexpr std::string_view kPrefix = "settings.";

  // Checked as the game is compiled: the name has the prefix and a word after it, and
  // the default lies in the range.
  consteval Setting(std::string_view name, std::int32_t lowest, std::int32_t highest, std::int32_t fallback)
      : name_(name), lowest_(lowest), highest_(highest), fallback_(fallback) {
    if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) throw "a setting's name starts with settings.";
    if (lowest > fallback || fallback > highest) throw "a setting's default lies in its range";
  }

  std::string_view name() const { return name_; }
  std::int32_t lowest() const { return lowest_; }
  std::int32_t highest() const { return highest_; }
  std::int32_t fallback() const { return fallback_; }

  // The stored value, or the default when there is none or it is out of range (then
  // said in `log`, when given, once a run).
  std::int32_t read(const SaveStore& store, Log* log = nullptr) const;
  // Stores `value`, brought into the range.
  void write(SaveStore& store, std::int32_t value) const;

 private:
  std::string_view name_;
  std::int32_t lowest_, highest_, fallback_;
};

}  // namespace ct

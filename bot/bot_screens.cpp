// The bot on the shop, inventory and coin screens: it buys the best it can afford and
// puts on the best it owns.

#include <array>
#include <string>

#include "bot/bot.h"
#include "bot/eyes.h"
#include "platform/engine.h"
#include "platform/ui/input.h"
#include "screens/catalogue.h"

namespace ct {

namespace {

using catalogue::kAddons;
using catalogue::kGuns;

// A visit that has not finished after this long goes home.
constexpr long long kVisitFrames = 1800;
// A list slides to its other part in well under a second.
constexpr long long kSlideFrames = 50;

// The healing kinds by add-ons position, in the order of their selection slots: the
// single variant, then the stronger one.
constexpr std::array<std::array<std::size_t, 2>, 3> healingPairs() {
  std::array<std::array<std::size_t, 2>, 3> pairs{};
  for (std::size_t k = 0; k < kAddons.size(); ++k)
    if (kAddons[k].kind == catalogue::Kind::Healing)
      pairs[kAddons[k].slot - catalogue::kPainkillerSlot][kAddons[k].marker()] = k;
  return pairs;
}
constexpr auto kHealingPairs = healingPairs();

constexpr std::size_t firstHelmet() {
  std::size_t k = 0;
  while (kAddons[k].kind != catalogue::Kind::Helmet) ++k;
  return k;
}
constexpr std::size_t kFirstHelmet = firstHelmet();

bool ownedGun(Engine& e, std::size_t k) { return eyes::shown(e, "buyicon" + std::to_string(k)); }
bool ownedAddon(Engine& e, std::size_t k) { return eyes::shown(e, "addbuyicon" + std::to_string(k)); }

// The dearest gun it can pay for that beats the best one it owns (the list is in order
// of price); empty when there is none.
std::string_view gunToBuy(Engine& e, long long wallet) {
  int best = 0;
  for (std::size_t k = 0; k < kGuns.size(); ++k)
    if (ownedGun(e, k)) best = kGuns[k].price;
  for (std::size_t k = kGuns.size(); k-- > 0;)
    if (!ownedGun(e, k) && kGuns[k].price <= wallet && kGuns[k].price > best) return kGuns[k].operation;
  return {};
}

// A better helmet first, then one item of each healing kind it lacks, the stronger
// variant when it can pay for it.
std::string_view addonToBuy(Engine& e, long long wallet) {
  int best = 0;
  for (std::size_t k = kFirstHelmet; k < kAddons.size(); ++k)
    if (ownedAddon(e, k)) best = kAddons[k].price;
  for (std::size_t k = kAddons.size(); k-- > kFirstHelmet;)
    if (!ownedAddon(e, k) && kAddons[k].price <= wallet && kAddons[k].price > best) return kAddons[k].operation;
  for (const auto& pair : kHealingPairs) {
    if (ownedAddon(e, pair[0]) || ownedAddon(e, pair[1])) continue;
    for (int v = 1; v >= 0; --v)
      if (kAddons[pair[std::size_t(v)]].price <= wallet) return kAddons[pair[std::size_t(v)]].operation;
  }
  return {};
}

// What the inventory shows is owned: the best gun, the best helmet, and the stronger
// variant of each healing kind (the inventory has no other way to tell them apart).
void inventoryPicks(Engine& e, bool guns, std::vector<std::string_view>& picks) {
  Vec2 at;
  auto has = [&](const catalogue::Item& item) { return eyes::whereLies(e, item.operation, at); };
  if (guns) {
    for (std::size_t k = kGuns.size(); k-- > 0;)
      if (has(kGuns[k])) return picks.push_back(kGuns[k].operation);
    return picks.push_back(catalogue::kStartingGun.operation);
  }
  for (std::size_t k = kAddons.size(); k-- > kFirstHelmet;)
    if (has(kAddons[k])) {
      picks.push_back(kAddons[k].operation);
      break;
    }
  for (const auto& pair : kHealingPairs)
    for (int v = 1; v >= 0; --v)
      if (has(kAddons[pair[std::size_t(v)]])) {
        picks.push_back(kAddons[pair[std::size_t(v)]].operation);
        break;
      }
}

}  // namespace

// The list slides by a swipe across it; the bot swipes toward the part it wants.
void Bot::swipe(bool towardLeft) {
  const IVec2 size = engine_.input().screenSize();
  const float y = float(size.y) * 0.55f, from = float(size.x) * (towardLeft ? 0.8f : 0.2f);
  const float to = float(size.x) * (towardLeft ? 0.2f : 0.8f);
  fingers_.swipe({from, y}, {to, y}, 8);
  swipedAt_ = frame_;
}

// An item on the list's other page cannot be touched: the bot swipes toward it.
bool Bot::touchItem(std::string_view operation) {
  Vec2 at;
  if (eyes::whereIs(fingers_, operation, at) && fingers_.onScreen(at)) {
    tapOnce(operation);
    return true;
  }
  if (!eyes::whereLies(engine_, operation, at)) return false;
  if (frame_ - swipedAt_ > kSlideFrames) swipe(at.x >= float(engine_.input().screenSize().x) / 2);
  return false;
}

void Bot::shop() {
  if (frame_ - sceneSince_ > kVisitFrames) return leaveScreen("goHome");
  if (eyes::shown(engine_, "choose")) {
    if (list_ == 0) return tapOnce("choosegun");
    if (list_ == 1) return tapOnce("chooseadd");
    return leaveScreen(chance(0.25) ? "coinplus" : "Inventary");
  }
  const bool guns = eyes::shown(engine_, "guns");
  if (!guns && !eyes::shown(engine_, "add")) return;
  const long long wallet = eyes::number(engine_, "coin");
  const std::string_view buy = guns ? gunToBuy(engine_, wallet) : addonToBuy(engine_, wallet);
  if (buy.empty()) {
    list_ = guns ? 1 : 2;
    return tapOnce("gochoose");
  }
  if (touchItem(buy)) ++purchases_;
}

void Bot::inventory() {
  if (frame_ - sceneSince_ > kVisitFrames) return leaveScreen("goHome");
  if (eyes::shown(engine_, "choose")) {
    step_ = 0;
    if (list_ == 0) return tapOnce("choosegun");
    if (list_ == 1) return tapOnce("chooseadd");
    return leaveScreen("goHome");
  }
  const bool guns = eyes::shown(engine_, "guns");
  if (!guns && !eyes::shown(engine_, "add")) return;
  picks_.clear();
  inventoryPicks(engine_, guns, picks_);
  if (step_ < picks_.size()) {
    if (touchItem(picks_[step_])) ++step_;
    return;
  }
  list_ = guns ? 1 : 2;
  tapOnce("gochoose");
}

void Bot::coinScreen() {
  if (frame_ - sceneSince_ < 60) return;  // a look at the wallet
  leaveScreen(chance(0.5) ? "Inventary" : "goHome");
}

}  // namespace ct

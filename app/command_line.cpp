#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>

#include <CLI/CLI.hpp>

#include "platform/store/save_store.h"

namespace ct::app {
namespace {

// A number from lo to hi; anything else is refused with `rule` ("0 or more").
CLI::Validator within(double lo, double hi, const std::string& rule) {
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        double x = 0;
        if (CLI::detail::lexical_cast(value, x) && x >= lo && x <= hi) return {};
        return "must be " + rule + ", not " + value;
      },
      "");
}

// A seed: a whole number that fits 64 bits, 0 or more.
const CLI::Validator kSeed(
    [](std::string& value) -> std::string {
      std::uint64_t seed = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec == std::errc() && end == value.data() + value.size()) return {};
      return "must be a whole number from 0 to 18446744073709551615, not " + value;
    },
    "");

// A size "WxH": two whole numbers from 1 to 16384.
bool readSize(const std::string& value, int& w, int& h) {
  const std::size_t x = value.find('x');
  if (x == std::string::npos) return false;
  const char* end = value.data() + value.size();
  auto [wEnd, wError] = std::from_chars(value.data(), value.data() + x, w);
  auto [hEnd, hError] = std::from_chars(value.data() + x + 1, end, h);
  return wError == std::errc() && wEnd == value.data() + x && hError == std::errc() && hEnd == end && w >= 1 &&
         w <= 16384 && h >= 1 && h <= 16384;
}

}  // namespace

int parseCommandLine(int argc, char** argv, Settings& s) {
  CLI::App cli("Crosstown: hold the street for as long as you can.", "crosstown");
  cli.get_formatter()->column_width(22);
  double fixedDt = 0;
  std::uint64_t seed = 0;
  std::int64_t frames = 0;
  s.savePath = SaveStore::defaultPath();

  cli.set_version_flag("--version", "crosstown " CROSSTOWN_VERSION, "Print the version and stop");
  cli.add_flag("--headless", s.headless, "No window and no sound output");
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                        ->type_name("N")->check(within(0, 9e18, "0 or more"));
  auto* dtOpt = cli.add_option("--fixed-dt", fixedDt, "Every frame lasts S seconds (default 1/60 when headless)")
                    ->type_name("S")->check(within(1e-6, 0.1, "more than 0 and at most 0.1"));
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of every random draw (reproducible runs)")
                      ->type_name("N")->check(kSeed);
  cli.add_option("--save", s.savePath, "The save store file; :memory: for none (default " + s.savePath + ")")
      ->type_name("PATH");
  cli.add_option("--scene", s.scene, "The scene to open first (default 0; 4 is the keys list alone)")
      ->type_name("N")->check(within(0, 1e9, "0 or more"));
  cli.add_option("--script", s.scriptPath, "Play this run script")->type_name("FILE");
  bool bot = false, monkey = false;
  auto* botOpt = cli.add_flag("--bot", bot, "The bot plays: battles, shopping, the inventory (checks the game's rules)");
  cli.add_flag("--monkey", monkey, "Random taps, holds, swipes and keys everywhere (checks the game's rules)")
      ->excludes(botOpt);
  cli.add_option("--stats", s.statsPath, "Write a JSON report here at exit")->type_name("FILE");
  cli.add_option("--keys-log", s.keysLogPath,
                 "Log every saved key here after each frame that wrote some (one line a frame)")
      ->type_name("FILE");
  cli.add_option("--record", s.recordPath,
                 "Write the session down here as a run script that --script plays again exactly")
      ->type_name("FILE");
  cli.add_option("--screenshot", s.screenshotPath, "Write a PNG of the last frame here at exit")->type_name("FILE");
  std::string size;
  cli.add_option("--size", size, "The window's size, and headless the frame's size (default 1280x720)")
      ->type_name("WxH")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            int w = 0, h = 0;
            return readSize(value, w, h) ? "" : "must be WIDTHxHEIGHT, each from 1 to 16384, not " + value;
          },
          ""));
  cli.add_option("--ad-unit", s.ads.unit, "Ad unit id of the rewarded videos (or CROSSTOWN_AD_UNIT)")
      ->type_name("ID")->envname("CROSSTOWN_AD_UNIT");
  cli.add_option("--ad-latency", s.ads.latency, "Seconds until a requested video is loaded (default 1)")
      ->type_name("S")->check(within(0, 1e9, "0 or more"));
  cli.add_option("--ad-fill", s.ads.fill, "Chance from 0 to 1 that a request is filled (default 1)")
      ->type_name("P")->check(within(0, 1, "from 0 to 1"));
  cli.add_option("--ad-length", s.ads.length, "Seconds of a rewarded video (default 5)")
      ->type_name("S")->check(within(1e-6, 1e9, "more than 0"));

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", cli.help().c_str());
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "crosstown: %s\nrun crosstown --help for the options\n", e.what());
    return 2;
  }

  if (*framesOpt) s.frames = frames;
  if (!size.empty()) readSize(size, s.width, s.height);
  s.autopilot = bot ? Autopilot::Bot : monkey ? Autopilot::Monkey : Autopilot::None;
  s.fixedDt = *dtOpt ? float(fixedDt) : s.headless ? 1.f / 60.f : 0.f;
  // Without --seed every run plays differently; the report names the seed to replay it.
  s.seed = *seedOpt ? seed : std::random_device{}();
  return -1;
}

}  // namespace ct::app

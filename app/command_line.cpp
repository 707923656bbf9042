#include "app/command_line.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>

#include <CLI/CLI.hpp>

#include "platform/store/save_store.h"

namespace ct::app {
namespace {

// The options page in the game's words: each option with the name of its value and what
// it does. The library's own notes on an option (what it excludes, which environment
// variable sets it) are left out; the descriptions say them.
class OptionsPage : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_type_size() == 0 || option->get_type_name().empty()) return {};
    return " " + option->get_type_name();
  }
};

// A decimal number from lo to hi; anything else is refused with `rule` ("0 or more").
CLI::Validator number(double lo, double hi, const std::string& rule) {
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        double x = 0;
        if (!CLI::detail::lexical_cast(value, x)) return value + " is not a number";
        if (x >= lo && x <= hi) return {};
        return "must be " + rule + ", not " + value;
      },
      "");
}

// A whole number from 0 to hi, in decimal digits. It is written back as the number it
// reads, so that the library reads the same one (it would read "010" as 8).
CLI::Validator wholeNumber(std::uint64_t hi, const std::string& rule) {
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        const bool negative = !value.empty() && value[0] == '-';
        const char* digits = value.data() + (negative ? 1 : 0);
        const char* end = value.data() + value.size();
        std::uint64_t n = 0;
        auto [stop, ec] = std::from_chars(digits, end, n);
        if (stop != end || ec == std::errc::invalid_argument) return value + " is not a whole number";
        if (ec == std::errc::result_out_of_range || n > hi || (negative && n != 0))
          return "must be " + rule + ", not " + value;
        value = std::to_string(n);
        return {};
      },
      "");
}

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
  auto page = std::make_shared<OptionsPage>();
  page->column_width(22);
  cli.formatter(page);
  cli.set_help_flag("-h,--help", "Print these options and stop");
  double fixedDt = 0;
  std::uint64_t seed = 0;
  std::int64_t frames = 0;
  s.savePath = SaveStore::defaultPath();

  cli.set_version_flag("--version", "crosstown " CROSSTOWN_VERSION, "Print the version and stop");
  cli.add_flag("--headless", s.headless, "No window and no sound output");
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                        ->type_name("N")->transform(wholeNumber(INT64_MAX, "0 or more"));
  auto* dtOpt = cli.add_option("--fixed-dt", fixedDt, "Every frame lasts S seconds (default 1/60 when headless)")
                    ->type_name("S")->check(number(1e-6, 0.1, "more than 0 and at most 0.1"));
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of every random draw (reproducible runs)")
                      ->type_name("N")->transform(wholeNumber(UINT64_MAX, "from 0 to 18446744073709551615"));
  cli.add_option("--save", s.savePath, "The save store file; :memory: for none (default " + s.savePath + ")")
      ->type_name("PATH");
  cli.add_option("--scene", s.scene, "The scene to open first (default 0; 4 is the keys list alone)")
      ->type_name("N")->transform(wholeNumber(INT_MAX, "0 or more"));
  cli.add_option("--script", s.scriptPath, "Play this run script")->type_name("FILE");
  bool bot = false, monkey = false;
  auto* botOpt = cli.add_flag("--bot", bot,
                              "The bot plays: battles, shopping, the inventory (checks the game's rules; "
                              "not with --monkey)");
  cli.add_flag("--monkey", monkey,
               "Random taps, holds, swipes and keys everywhere (checks the game's rules; not with --bot)")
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
      ->type_name("S")->check(number(0, 1e9, "0 or more"));
  cli.add_option("--ad-fill", s.ads.fill, "Chance from 0 to 1 that a request is filled (default 1)")
      ->type_name("P")->check(number(0, 1, "from 0 to 1"));
  cli.add_option("--ad-length", s.ads.length, "Seconds of a rewarded video (default 5)")
      ->type_name("S")->check(number(1e-6, 1e9, "more than 0"));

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

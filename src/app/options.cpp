/*
 * Turns the words after the program name into an Options value, and holds the help text.
 * ParseOptions walks the words once from left to right, splits off a value attached with "=", and
 * sends raw values through small checkers where the game needs a number, a language or a pair. An
 * option that was not given stays an empty optional, so the caller can tell it from a given one
 * and choose the default. The first bad word ends the parse with std::invalid_argument, whose text
 * is meant for the player, so typed text is escaped before it goes into it.
 */
#include "app/options.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "app/printable.h"
#include "services/advert_settings.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {

// The separator goes in only once the list has something in it, so two codes read "ko, en" with no
// comma at either end.
std::string LanguageCodeList() {
    std::string list;
    for (std::string_view code : kLanguageCodes) list += (list.empty() ? "" : ", ") + std::string(code);
    return list;
}

// Both tests matter: the digit test states the accepted form, while from_chars catches the range.
// 18446744073709551616 is all digits but one past the largest 64-bit value, so it comes back as
// out of range and is refused instead of wrapping to 0.
std::uint64_t Seed(const std::string& v) {
    std::uint64_t seed = 0;
    const bool digits = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
    if (!digits || ec != std::errc{} || p != v.data() + v.size())
        throw std::invalid_argument("--seed needs a whole number from 0 to " +
                                    std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not " + Quoted(v));
    return seed;
}

// Returns the table's own spelling, not the player's, so later code can compare codes exactly. The
// country's number is the index into kLanguageCodes, so the two must keep the same order.
std::string LanguageCode(const std::string& v) {
    const auto country = CountryFromCode(v);
    if (!country) throw std::invalid_argument("--lang needs one of " + LanguageCodeList() + ", not " + Quoted(v));
    return std::string(kLanguageCodes[static_cast<std::size_t>(*country)]);
}

}  // namespace

// The languages, the seed's range and the advert limits are typed out here by hand. A change to
// kLanguageCodes reaches the error message of --lang by itself, but this text must be edited along
// with it, as with the limits in ParseOptions.
std::string UsageText() {
    return R"(Usage: idlefront [options]

Idle Front: train an army, conquer the world, earn gold while you are away.

Options:
  --headless           run without a window, on simulated clocks, as fast as it goes
                       (reads script commands from standard input unless --script is given)
  --script FILE        run the commands in FILE (one per line; see the README)
  --seed N             seed the random generator (repeatable runs), 0 to 18446744073709551615
  --data-dir DIR       keep the save in DIR (default: $XDG_DATA_HOME/idlefront,
                       or ~/.local/share/idlefront)
  --content-dir DIR    read the game content from DIR
  --lang CODE          play in this language instead of the system's (ko, en, ja, zh,
                       zh_TW, fr, es, ru, de; in any case)
  --notification JSON  the notification the game was launched from (a JSON object)
  --cloud-url URL      the cloud save's WebDAV folder (https://, or http://127.0.0.1)
  --cloud-user NAME    the user of that server
  --cloud-password-file FILE
                       read the (app) password for it from FILE
  --ad-delay FIRST,SECOND  seconds until a video loads on the first and the second
                       advert network (0 to 3600 each)
  --ad-fail FIRST,SECOND   the share of video loads that fail on each network (0 to 1)
  --remind TEXT        post the leave reminder TEXT on the desktop and wait for it (the
                       timer the game leaves starts this; with --remind-action LABEL,
                       --channel NAME and --notification JSON, the game it opens gets)
  --help               print this help and exit
  --version            print the version and exit

An option that takes a value also takes it as --option=VALUE.
)";
}

// A repeated option overwrites its earlier value. --help does not stop the walk, so a bad option
// after it still throws.
Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--lang=ja" is "--lang ja".
        std::string name = args[i];
        std::optional<std::string> attached;
        // Only the first "=" splits: "--remind=a=b" gives the name "--remind" and the value "a=b".
        // The value must be copied out before the name is cut.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            attached = name.substr(eq + 1);
            name.erase(eq);
        }
        // Call this at most once per option: without an attached value it moves the loop's index
        // on to consume the next word. That word is taken whatever it looks like, so "--script
        // --headless" names a script called "--headless".
        auto value = [&]() -> std::string {
            if (attached) {
                if (attached->empty()) throw std::invalid_argument(name + " needs a value");
                return *attached;
            }
            if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
            return args[++i];
        };
        // A flag can only be switched on; "--headless=0" is an error, not a way to turn it off.
        auto flag = [&] {
            if (attached) throw std::invalid_argument(name + " takes no value");
            return true;
        };
        if (name == "--headless") {
            o.headless = flag();
        } else if (name == "--script") {
            o.script = value();
        } else if (name == "--seed") {
            o.seed = Seed(value());
        } else if (name == "--data-dir") {
            o.dataDir = value();
        } else if (name == "--content-dir") {
            o.contentDir = value();
        } else if (name == "--lang") {
            o.lang = LanguageCode(value());
        } else if (name == "--notification") {
            o.notification = value();
        } else if (name == "--cloud-url") {
            o.cloudUrl = value();
        } else if (name == "--cloud-user") {
            o.cloudUser = value();
        } else if (name == "--cloud-password-file") {
            o.cloudPasswordFile = value();
        } else if (name == "--remind") {
            // With this set, RunIdleFront posts a reminder instead of starting a game. The two
            // options that follow are read only in that mode.
            o.remind = value();
        } else if (name == "--remind-action") {
            o.remindAction = value();
        } else if (name == "--channel") {
            o.channel = value();
        } else if (name == "--ad-delay") {
            // A pair that cannot be used comes back empty, which the next line turns into the
            // player's message.
            o.adDelay = ParseNetworkPair(value(), 0.0, 3600.0);
            if (!o.adDelay) throw std::invalid_argument("--ad-delay needs two numbers of seconds, 0 to 3600: FIRST,SECOND");
        } else if (name == "--ad-fail") {
            o.adFail = ParseNetworkPair(value(), 0.0, 1.0);
            if (!o.adFail) throw std::invalid_argument("--ad-fail needs two shares, 0 to 1: FIRST,SECOND");
        } else if (name == "--help" || name == "-h") {
            o.help = flag();
        } else if (name == "--version") {
            o.version = flag();
        } else {
            throw std::invalid_argument("unknown option " + Printable(name) + " (try --help)");
        }
    }
    return o;
}

}  // namespace idlefront

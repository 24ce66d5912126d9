#include "app/options.h"

#include <charconv>
#include <stdexcept>

namespace idlefront {

std::string UsageText() {
    return R"(Usage: idlefront [options]

Idle Front: train an army, conquer the world, earn gold while you are away.

Options:
  --headless           run without a window, on simulated clocks, as fast as it goes
                       (reads script commands from standard input unless --script is given)
  --script FILE        run the commands in FILE (one per line; see the README)
  --seed N             seed the random generator (repeatable runs)
  --data-dir DIR       keep the save in DIR (default: $XDG_DATA_HOME/idlefront,
                       or ~/.local/share/idlefront)
  --content-dir DIR    read the game content from DIR
  --lang CODE          play in this language instead of the system's (ko, en, ja, zh,
                       zh_TW, fr, es, ru, de)
  --notification JSON  the notification the game was launched from
  --help               print this help and exit
  --version            print the version and exit
)";
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    auto value = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            o.script = value(i);
        } else if (a == "--seed") {
            const std::string& v = value(i);
            std::uint64_t seed = 0;
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc{} || p != v.data() + v.size())
                throw std::invalid_argument("--seed needs a whole number, not \"" + v + "\"");
            o.seed = seed;
        } else if (a == "--data-dir") {
            o.dataDir = value(i);
        } else if (a == "--content-dir") {
            o.contentDir = value(i);
        } else if (a == "--lang") {
            o.lang = value(i);
        } else if (a == "--notification") {
            o.notification = value(i);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            throw std::invalid_argument("unknown option " + a + " (try --help)");
        }
    }
    return o;
}

}  // namespace idlefront

/*
 * Turns the argument list into one ParsedCommand and supplies the help text. parseCommand walks
 * the arguments from left to right, filling the settings as it goes; integer options run through a
 * table of bounds and target fields, while ranges and format have parsers of their own. These
 * report failure as an empty optional, which parseCommand turns into a refusal quoting the value
 * and what is accepted. The first refusal, --help or --version ends the walk, so nothing after it
 * is looked at.
 */
#include "tools/table/options.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace table {

namespace {

constexpr std::int32_t kNearest = 100;    // metres
constexpr std::int32_t kFarthest = 1000;  // metres
constexpr std::size_t kMostRanges = 1000;

// The bounds texts are prose only; the numeric checks use kIntegerOptions and the constants above.
// Change a limit in both places, and in helpText, or the refusal will misstate it.
constexpr std::string_view kZeroBounds = "one of 100, 200, ..., 1000 (metres)";
constexpr std::string_view kElevationBounds = "a whole number of clicks from -500 to 500";
constexpr std::string_view kWindageBounds = "a whole number of clicks from -1000 to 1000";
constexpr std::string_view kWindSpeedBounds = "a whole number of MPH from 0 to 40";
constexpr std::string_view kWindDirectionBounds = "a whole number of degrees from 0 to 359";
constexpr std::string_view kRangeBounds =
    "R, FROM:TO:STEP or R1,R2,... (whole metres from 100 to 1000, STEP from 1 to 900, "
    "at most 1000 ranges)";
constexpr std::string_view kFormatBounds = "text, csv or json";

// A whole decimal number and nothing else: digits with an optional leading
// minus. No sign '+', no blanks, no fraction or exponent, nothing that
// overflows an int.
std::optional<std::int32_t> wholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use without calling that an error, so "12x"
    // is caught by stop != end, while "99999999999" is caught by error as out of range.
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> wholeNumberWithin(std::string_view text, std::int32_t lowest,
                                              std::int32_t highest) {
    const std::optional<std::int32_t> value = wholeNumber(text);
    if (!value || *value < lowest || *value > highest) {
        return std::nullopt;
    }
    return value;
}

// The value as the refusal quotes it: on one short line, whatever it holds.
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr std::size_t kLongest = 40;
    const bool cut = text.size() > kLongest;
    std::string result = "\"";
    // Control bytes become \x and two hex digits, so a newline shows as \x0a and can't split the
    // line. Bytes from 0x80 up pass through as they are. The limit counts input bytes, so the
    // escaped result may be longer than 40.
    for (const char character : text.substr(0, kLongest)) {
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            result += '\\';
            result += character;
        } else if (byte < 0x20 || byte == 0x7f) {
            result += "\\x";
            result += kHex[byte >> 4];
            result += kHex[byte & 0xf];
        } else {
            result += character;
        }
    }
    result += cut ? "\"..." : "\"";
    return result;
}

std::string refusalOf(std::string_view option, std::string_view value, std::string_view bounds,
                      std::string_view problem = {}) {
    std::string line = std::string(option) + " " + quoted(value) + ": ";
    if (!problem.empty()) {
        line += std::string(problem) + "; ";
    }
    line += "must be " + std::string(bounds);
    return line;
}

// --range in any of its three forms; on a refusal, `problem` says what is wrong.
std::optional<std::vector<std::int32_t>> rangeList(std::string_view text, std::string& problem) {
    const auto metres = [](std::string_view part) {
        return wholeNumberWithin(part, kNearest, kFarthest);
    };
    std::vector<std::int32_t> ranges;
    // A colon anywhere selects the FROM:TO:STEP form, so 100,200:300:50 isn't read as a list: its
    // FROM is "100,200", which is refused.
    if (text.find(':') != std::string_view::npos) {
        std::vector<std::string_view> parts;
        for (std::size_t start = 0;;) {
            const std::size_t colon = text.find(':', start);
            // For the last part colon is npos, and npos - start is still at least as large as what
            // remains, so substr clamps it to the end. A trailing colon yields an empty last part,
            // which wholeNumber rejects.
            parts.push_back(text.substr(start, colon - start));
            if (colon == std::string_view::npos) {
                break;
            }
            start = colon + 1;
        }
        if (parts.size() != 3) {
            problem = "FROM:TO:STEP takes exactly three numbers";
            return std::nullopt;
        }
        const std::optional<std::int32_t> from = metres(parts[0]);
        const std::optional<std::int32_t> to = metres(parts[1]);
        // A step of at least 1 makes the loop below end; with the cap of 900, range stays at or
        // below 1900, far from overflow.
        const std::optional<std::int32_t> step =
            wholeNumberWithin(parts[2], 1, kFarthest - kNearest);
        if (!from || !to || !step) {
            problem = !from ? "FROM is out of bounds or not a whole number"
                      : !to ? "TO is out of bounds or not a whole number"
                            : "STEP is out of bounds or not a whole number";
            return std::nullopt;
        }
        if (*from > *to) {
            problem = "FROM is beyond TO";
            return std::nullopt;
        }
        // TO is included only when the steps land on it: 100:1000:300 gives 100, 400, 700, 1000,
        // while 100:1000:400 ends at 900. FROM equal to TO gives one range.
        for (std::int32_t range = *from; range <= *to; range += *step) {
            ranges.push_back(range);
        }
        return ranges;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::optional<std::int32_t> range = metres(text.substr(start, comma - start));
        if (!range) {
            // A lone value gets the plain wording; in a list the position is named, counting from
            // 1. "100,50" fails on range 2, and so does "100," because the empty part after the
            // comma is no number.
            problem = ranges.empty() && comma == std::string_view::npos
                          ? "not a whole number of metres from 100 to 1000"
                          : "range " + std::to_string(ranges.size() + 1) +
                                " of the list is out of bounds or not a whole number";
            return std::nullopt;
        }
        if (ranges.size() == kMostRanges) {
            problem = "more than 1000 ranges";
            return std::nullopt;
        }
        ranges.push_back(*range);
        if (comma == std::string_view::npos) {
            return ranges;
        }
        start = comma + 1;
    }
}

std::optional<CardFormat> formatNamed(std::string_view text) {
    if (text == "text") {
        return CardFormat::Text;
    }
    if (text == "csv") {
        return CardFormat::Csv;
    }
    if (text == "json") {
        return CardFormat::Json;
    }
    return std::nullopt;
}

struct IntegerOption {
    std::string_view name;
    std::string_view bounds;
    std::int32_t lowest;
    std::int32_t highest;
    std::int32_t step;  // the value must be a multiple of it
    // The CardSettings member that receives the number, so one branch in parseCommand serves the
    // whole table. Only int32_t members fit; ranges and format, being of other types, need
    // branches of their own.
    std::int32_t CardSettings::*field;
};

constexpr IntegerOption kIntegerOptions[] = {
    {"--zero", kZeroBounds, 100, 1000, 100, &CardSettings::zeroRange},
    {"--elevation", kElevationBounds, -500, 500, 1, &CardSettings::elevation},
    {"--windage", kWindageBounds, -1000, 1000, 1, &CardSettings::windage},
    {"--wind-speed", kWindSpeedBounds, 0, 40, 1, &CardSettings::windSpeed},
    {"--wind-dir", kWindDirectionBounds, 0, 359, 1, &CardSettings::windDirection},
};

ParsedCommand refuse(std::string line) {
    ParsedCommand command;
    command.action = ParsedCommand::Action::Refuse;
    command.refusal = std::move(line);
    return command;
}

}  // namespace

// A repeated option replaces its earlier value, and a second --range replaces the first list
// rather than adding to it.
ParsedCommand parseCommand(const std::vector<std::string_view>& arguments) {
    ParsedCommand command;
    bool rangesGiven = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument.size() < 3 || argument.substr(0, 2) != "--") {
            return refuse("unexpected argument " + quoted(argument) +
                          "; every setting is an option, see --help");
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        // Kept optional to tell --zero= from --zero: the first has an empty value and is refused,
        // the second takes the next argument.
        std::optional<std::string_view> attached;
        if (equals != std::string_view::npos) {
            attached = argument.substr(equals + 1);
        }

        // Handled before a value is sought, so the argument after --help isn't consumed or
        // checked. Errors to its left still win: --zero=150 --help is refused.
        if (name == "--help" || name == "--version") {
            if (attached) {
                return refuse(std::string(name) + " takes no value");
            }
            command.action =
                name == "--help" ? ParsedCommand::Action::Help : ParsedCommand::Action::Version;
            return command;
        }

        const IntegerOption* integer = nullptr;
        for (const IntegerOption& option : kIntegerOptions) {
            if (option.name == name) {
                integer = &option;
            }
        }
        std::string_view bounds;
        if (integer) {
            bounds = integer->bounds;
        } else if (name == "--range") {
            bounds = kRangeBounds;
        } else if (name == "--format") {
            bounds = kFormatBounds;
        } else {
            return refuse("unknown option " + quoted(name) +
                          "; the options are --zero, --elevation, --windage, --wind-speed, "
                          "--wind-dir, --range, --format, --help and --version");
        }

        std::string_view value;
        if (attached) {
            value = *attached;
        } else if (index + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like, which lets --elevation -20 work;
            // --zero --help therefore tries "--help" as the zero range and refuses it. The
            // increment keeps the loop from reading the value as an option.
            value = arguments[++index];
        } else {
            return refuse(std::string(name) + " needs a value: " + std::string(bounds));
        }

        if (integer) {
            const std::optional<std::int32_t> number =
                wholeNumberWithin(value, integer->lowest, integer->highest);
            // The multiple rule bites only for --zero: 150 lies within 100 to 1000, but 150 % 100
            // is 50. The other steps are 1, which divides everything.
            if (!number || *number % integer->step != 0) {
                return refuse(refusalOf(name, value, bounds));
            }
            command.settings.*(integer->field) = *number;
        } else if (name == "--range") {
            std::string problem;
            std::optional<std::vector<std::int32_t>> ranges = rangeList(value, problem);
            if (!ranges) {
                return refuse(refusalOf(name, value, bounds, problem));
            }
            command.settings.ranges = std::move(*ranges);
            rangesGiven = true;
        } else {
            const std::optional<CardFormat> format = formatNamed(value);
            if (!format) {
                return refuse(refusalOf(name, value, bounds));
            }
            command.settings.format = *format;
        }
    }
    // Adds the ten ranges 100, 200, ..., 1000 when no --range was given. A given list is never
    // empty, as rangeList succeeds only with at least one range.
    if (!rangesGiven) {
        for (std::int32_t range = 100; range <= 1000; range += 100) {
            command.settings.ranges.push_back(range);
        }
    }
    return command;
}

// The raw string opens right before "Usage", so the output has no blank first line. Limits and
// defaults are repeated here by hand from kIntegerOptions, the range constants and CardSettings;
// keep them in step.
std::string helpText() {
    return R"(Usage: quelvar-table [OPTION]...
Print a range card from quelvar's ballistic model: for each range, where the
shot lands with the given zero, clicks and wind, and the clicks that would put
it nearest the point of aim.

Options (a value follows its option, or comes after '=': --zero=300):
  --zero M             zero range of the bullet drop compensator in metres,
                       one of 100, 200, ..., 1000 (default 100)
  --elevation N        elevation clicks of 1/4 MOA, -500 to 500; positive moves
                       the impact up (default 0)
  --windage N          windage clicks of 1/4 MOA, -1000 to 1000; positive moves
                       the impact right (default 0)
  --wind-speed MPH     wind speed in MPH, 0 to 40 (default 0)
  --wind-dir DEG       wind direction in degrees, 0 to 359 (default 0)
  --range R            one range in metres, 100 to 1000
  --range FROM:TO:STEP the ranges FROM, FROM+STEP, ... up to TO, with FROM not
                       beyond TO and STEP from 1 to 900
  --range R1,R2,...    the ranges listed, at most 1000
                       (default 100:1000:100)
  --format FORMAT      text (an aligned card), csv or json (default text)
  --help               print this help and stop
  --version            print the version and stop

Every number is a whole decimal number. Each row gives range, dx and dy (the
impact's offset from the point of aim in view pixels, right and down), and
elevation_clicks and windage_clicks: the clicks, from -500 to 500 and from
-1000 to 1000, that bring dy and dx nearest zero; among equals the fewest
clicks, and of two such the positive.

Exit status: 0 on success, 2 for a refused command line (one line on stderr,
nothing on stdout), 1 when the card cannot be written.
)";
}

}  // namespace table

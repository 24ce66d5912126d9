/*
 * Loads a document once, in the constructor of File, and afterwards only reads from it: a reader
 * returns a checked value or throws through Fail. Number, Whole, List and PriceTable find their
 * value with At, and ReadUpgrade is put together from them. A JSON node does not know where it
 * sits, so callers pass the node and the path that led to it side by side; if the two drift apart,
 * the message names the wrong field. The references that root, At and List return point into the
 * document and must not outlive the File.
 */
#pragma once
// Reading one balance file: the JSON of content/balance/NAME, and numbers, whole numbers, lists
// and price tables out of it, each checked against its range, with errors that name the file
// and the field ("content/balance/world.json: "regions[3].economy" is missing").

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "common/balance.h"

namespace idlefront::balance {

// One balance file, with the path of the value being read for the error messages.
class File {
public:
    using Json = nlohmann::json;

    // Once this returns, root_ is known to be an object. A parse error is thrown again as
    // std::runtime_error, which Json::parse_error is not, so callers need to catch one type only.
    File(const std::filesystem::path& contentDir, const std::string& name)
        : shown_("content/balance/" + name) {
        const auto path = contentDir / "balance" / name;
        std::ifstream in(path);
        if (!in) throw std::runtime_error(shown_ + " is missing (looked for " + path.string() + ")");
        try {
            root_ = Json::parse(in);
        } catch (const Json::parse_error& e) {
            throw std::runtime_error(shown_ + " is not valid JSON: " + e.what());
        }
        if (!root_.is_object()) throw std::runtime_error(shown_ + ": the file must hold one JSON object");
    }

    const Json& root() const { return root_; }

    // Marked noreturn because callers go straight on to use the value they have just tested.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw std::runtime_error(shown_ + ": \"" + field + "\" " + what);
    }

    const Json& At(const Json& parent, const std::string& parentField, const std::string& key) const {
        const std::string field = parentField.empty() ? key : parentField + "." + key;
        // A parent that is no object counts as lacking the key, so a number where an object
        // belongs is reported as a missing field and parent.at never throws its own error.
        if (!parent.is_object() || !parent.contains(key)) Fail(field, "is missing");
        return parent.at(key);
    }

    double Number(const Json& parent, const std::string& parentField, const std::string& key, double lo,
                  double hi) const {
        const std::string field = parentField.empty() ? key : parentField + "." + key;
        const Json& v = At(parent, parentField, key);
        if (!v.is_number()) Fail(field, "must be a number");
        const double d = v.get<double>();
        // Both ends of the range are allowed. The bounds are printed through Json because
        // std::to_string would show 1e-9 as 0.000000 and 1e300 as some 300 digits.
        if (!std::isfinite(d) || d < lo || d > hi)
            Fail(field, "is " + v.dump() + ", outside " + Json(lo).dump() + " to " + Json(hi).dump());
        return d;
    }

    int Whole(const Json& parent, const std::string& parentField, const std::string& key, int lo, int hi) const {
        const std::string field = parentField.empty() ? key : parentField + "." + key;
        const Json& v = At(parent, parentField, key);
        // Goes by how the number is written: 3.0 is refused as well as 3.5.
        if (!v.is_number_integer()) Fail(field, "must be a whole number");
        // Compared as long long before narrowing, so a number too large for int fails the range
        // instead of wrapping into it.
        const long long n = v.get<long long>();
        if (n < lo || n > hi) Fail(field, "is " + v.dump() + ", outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(n);
    }

    const Json& List(const Json& parent, const std::string& parentField, const std::string& key,
                     std::size_t size) const {
        const std::string field = parentField.empty() ? key : parentField + "." + key;
        const Json& v = At(parent, parentField, key);
        // The length must match exactly, which lets callers index up to `size` without further
        // checks.
        if (!v.is_array() || v.size() != size)
            Fail(field, "must be a list of " + std::to_string(size) + " entries");
        return v;
    }

    // A price table: `free` levels at no cost, then `first` growing by `ratio` per level.
    Prices PriceTable(const Json& parent, const std::string& parentField, const std::string& key, int levels) const {
        const std::string field = parentField.empty() ? key : parentField + "." + key;
        const Json& spec = At(parent, parentField, key);
        // "free" is optional and may equal `levels`, which makes the whole table free. If spec is
        // no object, contains gives false and the read of "first" below reports the problem.
        const int free = spec.contains("free") ? Whole(spec, field, "free", 0, levels) : 0;
        const double first = Number(spec, field, "first", 0, 1e300);
        const double ratio = Number(spec, field, "ratio", 1, 10);
        Prices prices(static_cast<std::size_t>(levels), 0.0);
        double price = first;
        // Example: 5 levels, free 2, first 10 and ratio 1.5 give 0, 0, 10, 15, 23.
        for (int level = free; level < levels; ++level) {
            // Only the stored copy is rounded. The running price keeps its fraction, so rounding
            // errors do not build up from level to level.
            prices[static_cast<std::size_t>(level)] = std::round(price);
            price *= ratio;
        }
        // The ratio is at least 1, so the price never shrinks and an overflow at any level is
        // still visible here; one test after the loop covers the table.
        if (!std::isfinite(price)) Fail(field, "grows past the largest number over " + std::to_string(levels) + " levels");
        return prices;
    }

    // Entry `i` of a list of numbers.
    double Entry(const Json& list, const std::string& field, std::size_t i, double lo, double hi) const {
        // The index is not checked here, and operator[] on a const list does not check it either:
        // the caller must have tested the length first, as List does.
        const std::string path = Index(field, i);
        const Json& v = list[i];
        if (!v.is_number()) Fail(path, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            Fail(path, "is " + v.dump() + ", outside " + Json(lo).dump() + " to " + Json(hi).dump());
        return d;
    }

    // An empty field stands for the top of the document, where a key has no prefix.
    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    static std::string Index(const std::string& field, std::size_t i) { return field + "[" + std::to_string(i) + "]"; }

    // The caller sets the highest effect because it depends on the kind of upgrade. maxCount is
    // read before the cost, as it gives the table its length.
    Upgrade ReadUpgrade(const Json& item, const std::string& field, double maxEffect) const {
        Upgrade u;
        u.effectPerLevel = Number(item, field, "effectPerLevel", 0, maxEffect);
        u.maxCount = Whole(item, field, "maxCount", 1, 100000);
        u.cost = PriceTable(item, field, "cost", u.maxCount);
        return u;
    }

private:
    // The name used in messages, kept apart from the real path, which only the "is missing"
    // message shows.
    std::string shown_;
    Json root_;
};

}  // namespace idlefront::balance

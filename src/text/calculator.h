#pragma once
// Short texts for huge numbers: 1.5 K, 12 M, 3 万, 9999 万, 1 a ... "Max +".

#include <array>
#include <cstdint>
#include <string>

#include "common/persistent.h"
#include "platform/component.h"

namespace idlefront {

class LanguageMng;
enum class E_Country : int;

// It keeps the player's notation: the short form, or scientific (1.23e15) for every number text.
class Calculator : public Component, public Persistent {
public:
    std::array<std::string, 13> strNum;
    int nIdx = 0;
    LanguageMng* mngLang = nullptr;
    bool scientific = false;

    // Switches the notation, writes it, and has every text made again as a change of language does.
    void SetScientific(bool on);
    // From a thousand up: two decimals, cut, not rounded, as the short form cuts ("1.23e15").
    static std::string Scientific(double number);

    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Clock, 1}}; }
    void Load(const LoadPass& pass, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override;

    void Created() override;
    void LangInit();
    std::string ChangeNumber(double number);
    // Changes whenever ChangeNumber may write the same number differently (new unit words, or a
    // language that groups otherwise), so that a text made from it knows when to be made again.
    std::uint64_t UnitsKey() const;

    // The unit words of a language, and whether it groups by ten thousand.
    static std::array<std::string, 13> UnitWords(E_Country country);
    static bool IsMyriad(E_Country country);
    // The algorithm itself, for a given grouping and set of words.
    static std::string Format(double number, bool myriad, const std::array<std::string, 13>& words, int* unitIndex);

private:
    std::uint64_t wordsSet_ = 0;  // times LangInit set the words
};

}  // namespace idlefront

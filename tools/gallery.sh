#!/usr/bin/env bash
# Screenshots of every screen of the game in every language, to look over the labels after a
# change of layout or of texts: tools/gallery.sh [OUT_DIR] [LANG...]
# OUT_DIR (default /tmp/idlefront-gallery) gets one folder per language with a picture per screen.
# The game is the headless one of build/test (IDLEFRONT_BIN names another); each language plays
# the same first steps in a save of its own, so the pictures of two languages compare one to one.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${IDLEFRONT_BIN:-$root/build/test/idlefront}"
out="${1:-/tmp/idlefront-gallery}"
shift || true
langs=("$@")
[ "${#langs[@]}" -gt 0 ] || langs=(ko en ja zh zh_TW fr es ru de)
[ -x "$game" ] || { echo "gallery: no game at $game (build it first, or set IDLEFRONT_BIN)" >&2; exit 1; }

lists=Canvas/BottomPanel/Lists
run() {  # run LANG SAVE_DIR SCRIPT
    "$game" --headless --seed 7 --lang "$1" --data-dir "$2" --script "$3" >/dev/null
}

for lang in "${langs[@]}"; do
    dir="$out/$lang"
    save="$(mktemp -d)"
    trap 'rm -rf "$save"' EXIT
    mkdir -p "$dir"
    script="$save/script.txt"

    # A new game: the lists, the map, the region popup with nobody to send, the popups.
    cat > "$script" <<EOF
frames 10
screenshot $dir/01-production.png
click $lists/Production/Content/Fold
frames 2
screenshot $dir/02-production-lowered.png
click $lists/Production/Content/Fold
click Canvas/BottomPanel/Tabs/War
frames 2
screenshot $dir/03-war-upgrades.png
click Canvas/BottomPanel/Tabs/Medals
frames 2
screenshot $dir/04-medals.png
click $lists/Medals/Content/Rebirth
frames 2
screenshot $dir/05-rebirth.png
back
frames 2
click Canvas/BottomPanel/Tabs/Map
frames 2
screenshot $dir/06-map.png
click Canvas/MapCanvas/Region0
frames 2
screenshot $dir/07-region-no-army.png
click Canvas/RegionInfo/Close
click Canvas/BottomPanel/Tabs/Production
click $lists/Production/Content/BarrackItem0/Buy
wait 13
scroll $lists/Production/Content/Weapons
frames 2
screenshot $dir/08-army.png
back
frames 2
screenshot $dir/09-quit.png
click Canvas/ETCCanvas/Quit/Cancel
click Canvas/BottomPanel/Tabs/Map
click Canvas/MapCanvas/Region0
frames 2
screenshot $dir/10-region-forecast.png
click Canvas/RegionInfo/StartWar
tap 5
frames 3
screenshot $dir/11-war-running.png
click Canvas/MapCanvas/Region1
frames 2
screenshot $dir/26-press-says-why.png
wait 120
screenshot $dir/12-war-result.png
click Canvas/WarResult/Close
click Canvas/MapCanvas/Region9
click Canvas/RegionInfo/StartWar
frames 2
screenshot $dir/27-defeat-confirm.png
click Canvas/RegionInfo/DefeatConfirm/No
click Canvas/RegionInfo/Close
click Canvas/BottomPanel/Tabs/Achievements
frames 2
screenshot $dir/20-achievements.png
click Canvas/Achievements/Close
click Canvas/TopBar/Options
frames 2
screenshot $dir/24-options.png
click Canvas/Options/Panel/Language
frames 2
screenshot $dir/25-languages.png
click Canvas/Options/Languages/Close
click Canvas/Options/Panel/Cloud
frames 2
screenshot $dir/26-cloud.png
click Canvas/Cloud/Close
click Canvas/Options/Panel/Statistics
frames 2
screenshot $dir/29-statistics.png
back
frames 1
click Canvas/Options/Panel/Close
quit
EOF
    run "$lang" "$save/game" "$script"

    # Another new game read through its opening: the adjutant's last bubble, the tutorial's ring.
    cat > "$script" <<EOF
frames 5
click Canvas/Story/Bubble/Next
click Canvas/Story/Bubble/Next
click Canvas/Story/Bubble/Next
frames 2
screenshot $dir/21-story-bubble.png
click Canvas/Story/Bubble/Next
frames 2
screenshot $dir/22-tutorial.png
click Canvas/BottomPanel/Tabs/Production
click $lists/Production/Content/BarrackItem0/Buy
click Canvas/BottomPanel/Tabs/Map
click Canvas/MapCanvas/Region0
frames 2
screenshot $dir/23-tutorial-region.png
quit
EOF
    run "$lang" "$save/opening" "$script"

    # The same game a day later: the welcome back with its cap, the offer of 10 and 20 levels, the
    # hero shop and a hero's information.
    cat > "$script" <<EOF
frames 5
away 86400
frames 5
screenshot $dir/13-welcome-back.png
click Canvas/ETCCanvas/LoginReward/Close
press 150 230
press 175 215
frames 3
screenshot $dir/28-tap-echo.png
click Canvas/BottomPanel/Tabs/War
click $lists/War/Content/ItemUpgrade0/Buy
click $lists/War/Content/ItemUpgrade0/Buy
click $lists/War/Content/ItemUpgrade0/Buy
frames 2
screenshot $dir/14-war-upgrade-offer.png
click Canvas/BottomPanel/Tabs/Production
scroll $lists/Production/Content/Infrastructure
click $lists/Production/Content/Infrastructure
scroll $lists/Production/Content/Infrastructure0
frames 2
screenshot $dir/15-infrastructure.png
click Canvas/BottomPanel/Tabs/Shop
frames 2
screenshot $dir/16-premium-shop.png
click Canvas/Shop/Close
click Canvas/BottomPanel/Tabs/Heroes
frames 2
screenshot $dir/17-hero-shop.png
click Canvas/HeroShop/Heroes/Content/Hero0
frames 2
screenshot $dir/18-hero-information.png
click Canvas/HeroInfo/Panel/Close
click Canvas/HeroShop/Close
frames 2
screenshot $dir/19-hero-slots.png
quit
EOF
    run "$lang" "$save/game" "$script"

    # A grown army with its weapons and three heroes, written into the save as a later game has it:
    # the battle view of a close war, from its start to its result, and of a war only begun.
    printf 'frames 2\nclick Canvas/Story/Bubble/Skip\nclick Canvas/Tutorial/Speech/Skip\nframes 2\nquit\n' > "$script"
    run "$lang" "$save/army" "$script"
    sqlite3 "$save/army/prefs.sqlite" <<EOF
UPDATE prefs SET value = CASE key
  WHEN 'soldierPop0' THEN 8 WHEN 'soldierPop3' THEN 3 WHEN 'soldierPop5' THEN 2 WHEN 'soldierPop9' THEN 1
  WHEN 'soldierPop10' THEN 1 WHEN 'soldierPop14' THEN 4 WHEN 'soldierPop18' THEN 2 WHEN 'soldierPop20' THEN 1
  WHEN 'factoryItemCount0' THEN 1 WHEN 'factoryItemCount1' THEN 1 WHEN 'factoryItemCount2' THEN 1
  WHEN 'factoryItemLevel1' THEN 1 WHEN 'factoryItemLevel2' THEN 2
  WHEN 'heroLevel0' THEN 3 WHEN 'heroLevel7' THEN 3 WHEN 'heroLevel16' THEN 3
  WHEN 'equipHeroCode0' THEN 0 WHEN 'equipHeroCode1' THEN 7 WHEN 'equipHeroCode2' THEN 16
  ELSE value END;
EOF
    cp -r "$save/army" "$save/battle"
    # Region 9 is a close war of about 35 seconds for that army.
    cat > "$script" <<EOF
frames 5
click Canvas/BottomPanel/Tabs/Map
click Canvas/MapCanvas/Region9
click Canvas/RegionInfo/StartWar
frames 2
click Canvas/MapCanvas/DuringTheWar/Watch
frames 20
screenshot $dir/26-battle-start.png
wait 14
screenshot $dir/27-battle-mid.png
wait 22
screenshot $dir/28-battle-result.png
quit
EOF
    run "$lang" "$save/battle" "$script"
    cat > "$script" <<EOF
frames 5
click Canvas/BottomPanel/Tabs/Map
click Canvas/MapCanvas/Region8
click Canvas/RegionInfo/StartWar
frames 2
click Canvas/MapCanvas/DuringTheWar/Watch
wait 3
screenshot $dir/29-battle-army.png
quit
EOF
    run "$lang" "$save/army" "$script"

    # The second season: both poles free, the way into space, and the world in space.
    printf 'frames 2\nclick Canvas/Story/Bubble/Skip\nclick Canvas/Tutorial/Speech/Skip\nframes 2\nquit\n' > "$script"
    run "$lang" "$save/space" "$script"
    {
        echo "INSERT OR REPLACE INTO prefs VALUES('space', 'int', 1), ('storyCount', 'int', 8);"
        for r in $(seq 0 119); do echo "INSERT OR REPLACE INTO prefs VALUES('independence$r', 'int', 1);"; done
        # An army a little stronger than the first region of space: every rank, every weapon at its top.
        echo "UPDATE prefs SET value = 600000000 WHERE key LIKE 'soldierPop%';"
        echo "UPDATE prefs SET value = 1 WHERE key IN ('factoryItemCount0', 'factoryItemCount1', 'factoryItemCount2');"
        echo "UPDATE prefs SET value = 2 WHERE key IN ('factoryItemLevel0', 'factoryItemLevel1', 'factoryItemLevel2');"
    } | sqlite3 "$save/space/prefs.sqlite"
    cat > "$script" <<EOF
frames 5
click Canvas/BottomPanel/Tabs/Map
frames 2
screenshot $dir/30-go-space.png
click Canvas/MapCanvas/GoSpace/Go
frames 2
screenshot $dir/31-space-episode.png
click Canvas/Story/Episode/Close
frames 2
screenshot $dir/32-space-map.png
click Canvas/MapCanvas/Region0
frames 2
click Canvas/RegionInfo/StartWar
frames 2
click Canvas/MapCanvas/DuringTheWar/Watch
wait 3
screenshot $dir/33-space-battle.png
click Canvas/WarScene/Back
click Canvas/BottomPanel/Tabs/Production
click $lists/Production/Content/Fold
frames 30
screenshot $dir/34-space-base.png
quit
EOF
    run "$lang" "$save/space" "$script"
    rm -rf "$save"
    trap - EXIT
    echo "$dir"
done

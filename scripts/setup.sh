# Shared set-up for scripts/play and scripts/test: installs the Debian packages the game
# builds against, then configures and builds. Sourced, not run.
set -euo pipefail

IDLEFRONT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
IDLEFRONT_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev libfmt-dev libfontconfig1-dev
  fonts-nanum fonts-wqy-microhei fonts-noto-cjk fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libsecret-1-dev lighttpd lighttpd-mod-webdav
  python3-matplotlib
  libnotify-dev dunst dbus xvfb xdotool
  sqlite3 timgm6mb-soundfont libfluidsynth3
)

idlefront_missing_packages() {
  local missing=() p
  for p in "${IDLEFRONT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

idlefront_install_packages() {
  local missing
  missing="$(idlefront_missing_packages)"
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "These Debian packages are missing and I cannot install them without root:" >&2
      echo "  $missing" >&2
      echo "Install them with: apt-get install $missing" >&2
      exit 1
    fi
  fi
  # shellcheck disable=SC2086
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}

# idlefront_build BUILD_DIR BUILD_TYPE [extra cmake args...]
idlefront_build() {
  local dir="$1" type="$2"; shift 2
  cmake -S "$IDLEFRONT_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# The Debian packages the game needs, and a check that installs them.
# Sourced by ./play and ./test.

KESTROM_BUILD_PACKAGES=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libgif-dev libsdl2-dev libcli11-dev nlohmann-json3-dev)
KESTROM_TEST_PACKAGES=(xvfb xauth xdotool imagemagick clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream mandoc lintian dpkg-dev openbox x11-utils)
# The web page (./web) and its tests in a real browser.
KESTROM_WEB_PACKAGES=(emscripten node-acorn python3)
KESTROM_BROWSER_PACKAGES=(chromium chromium-driver python3-selenium)

# need_packages PACKAGE...: installs the missing ones with apt-get when running
# as root; otherwise prints the exact apt-get line and stops.
need_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "These Debian packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#
#   scripts/install-deps.sh            what scripts/test.sh needs: the build,
#                                      the tests, the benchmarks, the
#                                      Windows steps
#   scripts/install-deps.sh --render   what scripts/render.sh needs: the
#                                      module and the render tool only
#
# When the packages of the Windows steps cannot be installed, it says so and
# goes on: those steps then fail with the tool they miss.
set -euo pipefail

case "${1:-}" in
  "") render_only=0 ;;
  --render) render_only=1 ;;
  *) echo "usage: $0 [--render]" >&2; exit 2 ;;
esac

# The module and the render tool.
render_packages=(
  cmake ninja-build g++ binutils pkg-config
  libsndfile1-dev  # sound files of the render tool
)
# The tests and the benchmarks.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libfftw3-dev
  libzita-convolver-dev  # reference engine of the convolver benchmark only
  libmysofa-dev  # the table generator and its measured set; not the product
)
# The Windows module (cross compiler, widl and windres, Wine's IDL files) and
# its tests under Wine (GoogleTest's sources for the cross compiler).
windows_packages=(
  g++-mingw-w64-x86-64 mingw-w64-tools libwine-dev googletest wine wine64
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
updated=0

# Installs the missing ones among the arguments; fails when apt-get does.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ $updated -eq 0 ]; then
    $sudo apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

if [ $render_only -eq 1 ]; then
  install_missing "${render_packages[@]}"
  exit 0
fi
install_missing "${render_packages[@]}" "${test_packages[@]}"
if ! install_missing "${windows_packages[@]}"; then
  echo "The packages of the Windows steps could not be installed (${windows_packages[*]});" \
       "the Windows cross-build and its tests under Wine will fail." >&2
fi

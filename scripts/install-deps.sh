#!/usr/bin/env bash
# Installs the Debian packages the project needs, in two lists:
#   scripts/install-deps.sh build   what building and running the programs need
#   scripts/install-deps.sh test    that, and what the tests, the benchmarks and the package
#                                   checks add (the default)
#   scripts/install-deps.sh readers what scripts/check-metafile-readers.sh (run by hand) adds
# Idempotent: when everything is present it only asks dpkg and returns. apt-get's output goes
# to a log file of its own (named on stderr), never to a fixed file that another user could
# own.
set -euo pipefail

build_packages=(
  # compilers and build tools
  g++ make cmake pkg-config
  # text, fonts and images
  libfreetype-dev libfontconfig-dev fontconfig fonts-liberation fonts-dejavu-core libpng-dev
  # the real window, and the screen's resolution from the X resource database
  libsdl2-dev libx11-dev
  # printing to PDF, and through CUPS
  libcairo2-dev libcups2-dev
  # the message catalogues: msgfmt at build time, xgettext and msgmerge for `make po`
  gettext
  # the flags of a Debian package build (dpkg-buildflags), which the release build takes
  dpkg-dev
  # the accessibility bridge for screen readers (ATK over AT-SPI, loaded only when an
  # accessibility bus is there)
  libatk1.0-dev libatk-bridge2.0-dev libdbus-1-dev
)

test_packages=(
  # test and benchmark frameworks; Clang, which CI builds with too, and its libFuzzer runtime
  # for the fuzz targets
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  # the format check of the tracked sources; the naming check (make lint, make lint-all)
  clang-format git clang-tidy
  # the real window under a virtual X server, driven and looked at
  xvfb xauth xdotool imagemagick x11-apps x11-xserver-utils
  # xprop, with which the window tests read the window manager's frame
  x11-utils
  # a small window manager, so that the window tests also run as on a desktop
  openbox
  # a loaded machine, for running the window tests beside it (stress-ng --cpu N)
  stress-ng
  # reading PDF pages back; glib for the check of our headers after glib.h
  poppler-utils libglib2.0-dev
  # a CUPS server with a PDF queue for testing printing; a second reader of our metafiles
  cups printer-driver-cups-pdf libwmf-bin
  # the browser build (WebAssembly: its libraries from Debian's source packages, unpacked with
  # xz) and testing it in headless Chromium, driven by a Python script
  emscripten chromium xz-utils python3
  # the Debian package and the files it installs: file for dpkg-shlibdeps, desktop entry,
  # metadata, man pages, the scalable icon
  file desktop-file-utils appstream man-db librsvg2-bin
  # what a Debian maintainer checks the package with
  lintian
  # a private session bus, the accessibility bus and registry, and a client that reads the
  # program's accessible tree as a screen reader does
  dbus at-spi2-core python3-pyatspi
)

# LibreOffice, a third reader of our metafiles, and its Python bridge for measuring them. Large;
# without recommendations it brings no fonts but fonts-opensymbol (fonts-liberation2, whose files
# fontconfig would pick over fonts-liberation's, is only recommended).
reader_packages=(
  libreoffice-draw-nogui
  # LibreOffice driven from Python: the picture placed at its own size and exported as PDF
  python3-uno
)

case ${1:-test} in
build) packages=("${build_packages[@]}") ;;
test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
readers) packages=("${reader_packages[@]}") ;;
*)
  echo "usage: scripts/install-deps.sh [build|test|readers]" >&2
  exit 2
  ;;
esac

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: apt-get not found; install these Debian packages by hand: ${missing[*]}" >&2
  exit 1
fi
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "install-deps: not root and no sudo; as root run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
log=$(mktemp -t stepper-install-deps.XXXXXX.log)
echo "install-deps: installing ${missing[*]} (apt-get's output in $log)" >&2
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
  # A fresh machine may have no package lists yet.
  "${sudo[@]}" apt-get update -q >>"$log" 2>&1 || true
  if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
    echo "install-deps: apt-get failed (see $log); packages needed: ${missing[*]}" >&2
    exit 1
  fi
fi
echo "install-deps: done" >&2

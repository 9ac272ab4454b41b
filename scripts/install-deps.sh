#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  # build and test tools
  g++ make cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev clang-format git
  # text, fonts and images
  libfreetype-dev libfontconfig-dev fontconfig fonts-liberation fonts-dejavu-core libpng-dev
  # the real window, and testing it under a virtual X server
  libsdl2-dev libx11-dev xvfb xauth xdotool imagemagick x11-apps x11-xserver-utils
  # benchmark comparison, printing to PDF; glib for the check of our headers after glib.h
  libcairo2-dev libglib2.0-dev poppler-utils
  # the fuzz targets: Clang and its libFuzzer runtime
  clang libclang-rt-dev
  # printing through CUPS, and a PDF queue for testing it
  libcups2-dev cups printer-driver-cups-pdf
  # a second reader of the metafiles the program writes
  libwmf-bin
  # the browser build (WebAssembly) and testing it in headless Chromium
  emscripten chromium
)

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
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
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/stepper-apt.log 2>&1; then
  # A fresh machine may have no package lists yet.
  "${sudo[@]}" apt-get update -q >>/tmp/stepper-apt.log 2>&1 || true
  if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >>/tmp/stepper-apt.log 2>&1; then
    echo "install-deps: apt-get failed (log in /tmp/stepper-apt.log); packages needed: ${missing[*]}" >&2
    exit 1
  fi
fi

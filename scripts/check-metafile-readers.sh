#!/usr/bin/env bash
# Run by hand: do other programs open the metafiles we write? Writes the motor's metafile
# (stepper-trace --wmf, with a placeable header) and the limits example's (ExportMetafile,
# without one), converts each to PNG with LibreOffice and with libwmf (wmf2svg, then
# ImageMagick), and says for each how much of the picture is ink, so that an empty page shows.
#   scripts/check-metafile-readers.sh [BUILD] [OUT]
# BUILD defaults to build/, OUT (where the pictures stay for a person to look at) to
# BUILD/metafile-readers. LibreOffice (libreoffice-draw-nogui) is large and only this script
# needs it: `scripts/install-deps.sh readers` installs it when missing.
set -euo pipefail

build=${1:-build}
out=${2:-$build/metafile-readers}
mkdir -p "$out"
out=$(cd "$out" && pwd)
convert=/usr/bin/convert

"$(dirname "$0")/install-deps.sh" readers

"$build/tools/stepper-trace" --ticks 200 --wmf "$out/motor.wmf" >/dev/null
"$build/examples/example_limits" --wmf "$out/limits.wmf"

# The share of pixels that are not white, in per cent.
ink() { $convert "$1" -flatten -colorspace gray -threshold 99% -negate -format "%[fx:100*mean]" info:; }

status=0
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for name in motor limits; do
    wmf=$out/$name.wmf
    HOME=$profile soffice --headless -env:UserInstallation=file://$profile/lo \
        --convert-to png --outdir "$out" "$wmf" >"$out/$name-soffice.log" 2>&1 || true
    if [[ -s $out/$name.png ]]; then
        mv "$out/$name.png" "$out/$name-libreoffice.png"
        size=$($convert "$out/$name-libreoffice.png" -format "%wx%h" info:)
        echo "LibreOffice: $name.wmf -> $size, ink $(ink "$out/$name-libreoffice.png") %"
    else
        echo "LibreOffice: $name.wmf not converted (see $out/$name-soffice.log)"
        status=1
    fi
    if wmf2svg --wmf-diagnostics -o "$out/$name.svg" "$wmf" >"$out/$name-libwmf.log" 2>&1 &&
        $convert "$out/$name.svg" "$out/$name-libwmf.png" 2>/dev/null; then
        echo "libwmf:      $name.wmf -> $($convert "$out/$name-libwmf.png" -format "%wx%h" info:), ink $(ink "$out/$name-libwmf.png") %"
    else
        echo "libwmf:      $name.wmf refused (see $out/$name-libwmf.log)"
        status=1
    fi
done
echo "pictures in $out"
exit $status

#!/usr/bin/env bash
# Run by hand: do other programs open the metafiles we write, and show the motor at its printed
# size and weight? Writes the motor's metafile and PDF page (stepper-trace --wmf --pdf; the
# metafile with a placeable header) and the limits example's metafile (ExportMetafile, without
# one), converts each metafile to PNG with LibreOffice and with libwmf (wmf2svg, then
# ImageMagick), and says for each how much of the picture is ink, so that an empty page shows.
# Then it measures the motor's stator -- its diameter across and down, and the width of its
# line -- on the PDF page, in LibreOffice and in libwmf, and fails when either is more than 1 %
# off the PDF's:
# - LibreOffice: Draw opens the metafile fitted into its page's margins (190 mm of A4's width),
#   so the picture is given its own size with Draw's Original Size first, then exported as PDF
#   (scripts/metafile-measure.py, through python3-uno). Draw keeps lengths in hundredths of a
#   millimetre: its line is held against the PDF's rounded to that (0.127 mm becomes 0.13).
# - libwmf: its SVG has no physical size; it is measured at the size of the placeable header.
#   scripts/check-metafile-readers.sh [BUILD] [OUT]
# BUILD defaults to build/, OUT (where the pictures stay for a person to look at) to
# BUILD/metafile-readers. LibreOffice (libreoffice-draw-nogui, python3-uno) is large and only
# this script needs it: `scripts/install-deps.sh readers` installs it when missing.
set -euo pipefail

build=${1:-build}
out=${2:-$build/metafile-readers}
mkdir -p "$out"
out=$(cd "$out" && pwd)
convert=/usr/bin/convert
# Debian's own Python: python3-uno is there, not in another python3 earlier on the PATH.
python=/usr/bin/python3
measure=$(dirname "$0")/metafile-measure.py

"$(dirname "$0")/install-deps.sh" readers

"$build/tools/stepper-trace" --ticks 200 --wmf "$out/motor.wmf" --pdf "$out/motor.pdf" \
    >/dev/null
"$build/examples/example_limits" --wmf "$out/limits.wmf"

# The share of pixels that are not white, in per cent.
ink() { $convert "$1" -flatten -colorspace gray -threshold 99% -negate -format "%[fx:100*mean]" info:; }

status=0
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for name in motor limits; do
    wmf=$out/$name.wmf
    HOME=$profile soffice --headless -env:UserInstallation="file://$profile/lo" \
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

# The motor at its size: LibreOffice's page, and libwmf's SVG at the header's size, as PDF.
rm -f "$out/motor-libreoffice.pdf" "$out/motor-libwmf.pdf"
"$python" "$measure" libreoffice "$out/motor.wmf" "$out/motor-libreoffice.pdf" || status=1
if wmf2svg --maxwidth=65535 --maxheight=65535 -o "$out/motor-full.svg" "$out/motor.wmf" &&
    "$python" "$measure" svg-at-size "$out/motor-full.svg" "$out/motor.wmf" \
        "$out/motor-sized.svg" &&
    rsvg-convert -f pdf -o "$out/motor-libwmf.pdf" "$out/motor-sized.svg"; then
    libwmf=(libwmf="$out/motor-libwmf.pdf")
else
    echo "libwmf:      motor.wmf not drawn at its size"
    libwmf=()
    status=1
fi
if [[ -s $out/motor-libreoffice.pdf ]]; then
    pdftoppm -r 100 -png -singlefile "$out/motor-libreoffice.pdf" "$out/motor-libreoffice-page"
    "$python" "$measure" compare "$out/motor.pdf" \
        LibreOffice/0.01="$out/motor-libreoffice.pdf" "${libwmf[@]}" || status=1
elif [[ ${#libwmf[@]} -gt 0 ]]; then
    "$python" "$measure" compare "$out/motor.pdf" "${libwmf[@]}" || status=1
fi
echo "pictures in $out"
exit $status

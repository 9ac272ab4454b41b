#!/usr/bin/env bash
# The Debian package as a user's machine gets it: built with cpack, unpacked with dpkg-deb
# into a scratch root, checked with lintian as a Debian maintainer checks a package (any error
# or warning fails; an informational or pedantic tag must be one that the README's packaging
# notes give a reason for), its files checked with the desktop's own validators, and both
# programs run from there with the source and build trees hidden (a private mount namespace lays empty
# folders over them), so nothing can come from a path of the build.
#   deb_test.sh CPACK_CONFIG SOURCE_DIR BINARY_DIR
# Exit 0: passed; 77: skipped (a tool is missing, or no mount namespace here); else failed.
set -uo pipefail

config=${1:?usage: deb_test.sh CPACK_CONFIG SOURCE_DIR BINARY_DIR}
source_dir=$(realpath "${2:?}")
binary_dir=$(realpath "${3:?}")
convert=/usr/bin/convert

for tool in cpack dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli man \
    rsvg-convert unshare $convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# The scratch folder must lie outside both trees, or hiding them would hide it too.
work=$(mktemp -d /tmp/stepper-deb-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(tail -n 20 "$work/cpack.log")"
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation libsdl2-2.0-0 libfreetype6 libfontconfig1 libpng16-16 libc6 \
    libcairo2 libcups2; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

# Every tag with its severity letter; -I and --pedantic show the informational and pedantic
# ones too. lintian's exit status alone says nothing of tags below its --fail-on level.
lintian --pedantic -I --tag-display-limit 0 --fail-on none "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian did not run: $(tail -n 20 "$work/lintian.log")"
tags=$(grep -E '^[EWIPX]: ' "$work/lintian.log" || true)
[[ -z $tags ]] || echo "lintian: $tags"
serious=$(grep -E '^[EW]: ' <<<"$tags" || true)
[[ -z $serious ]] || fail "lintian: $serious"
# Only a build without the package's flags (STEPPER_DPKG_BUILDFLAGS) may lack the hardening.
hardened=0
grep -qx 'STEPPER_DPKG_BUILDFLAGS:BOOL=ON' "$binary_dir/CMakeCache.txt" && hardened=1
notes=$(sed -n '/^### Packaging notes/,/^#/p' "$source_dir/README.md")
for tag in $(grep -E '^[IPX]: ' <<<"$tags" | awk '{ print $3 }' | sort -u); do
    [[ $hardened == 0 && $tag == hardening-* ]] && continue
    grep -q "\`$tag\`" <<<"$notes" ||
        fail "lintian tag $tag is neither fixed nor explained in the README's packaging notes"
done

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack the package"
share=$root/usr/share
# The program's id names its desktop entry, metadata and icons.
entries=("$share"/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f ${entries[0]} ]] || fail "no single desktop entry: ${entries[*]}"
app_id=$(basename "${entries[0]}" .desktop)
expected=(usr/bin/stepper usr/bin/stepper-trace
    "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml"
    usr/share/man/man1/stepper.1.gz usr/share/man/man1/stepper-trace.1.gz
    usr/share/man/de/man1/stepper.1.gz usr/share/man/de/man1/stepper-trace.1.gz
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    usr/share/doc/stepper/copyright usr/share/doc/stepper/changelog.gz
    usr/share/doc/stepper/README.md.gz
    usr/share/locale/de/LC_MESSAGES/stepper.mo usr/share/locale/en/LC_MESSAGES/stepper.mo
    "usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/stepper/stepper-access.so")
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for path in "${expected[@]}"; do
    [[ -f $root/$path ]] || fail "the package lacks /$path"
done
unexpected=$(cd "$root" && find . -type f | sed 's|^\./||' | sort |
    comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[[ -z $unexpected ]] || fail "the package holds files it should not: $unexpected"

version=$(dpkg-deb -f "$deb" Version)
changelog=$(gzip -dc "$share/doc/stepper/changelog.gz" | head -n 1)
[[ $changelog == "stepper ($version) "* ]] || fail "the changelog is not of version $version: $changelog"

desktop-file-validate "$share/applications/$app_id.desktop" >"$work/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/desktop.log")"
grep -qx "StartupWMClass=$app_id" "$share/applications/$app_id.desktop" ||
    fail "the desktop entry does not name the window class $app_id"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$work/as.log" 2>&1 ||
    fail "appstreamcli: $(cat "$work/as.log")"
for page in man1/stepper man1/stepper-trace de/man1/stepper de/man1/stepper-trace; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/$page.1.gz" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man page $page: $warnings"
done
# The German pages as man shows them: German headings, NAME line and options, from the
# catalogue and the programs' German help.
for page in "stepper - animierte Schrittmotor-Simulation in einem Dialogfenster" \
    "stepper-trace - das Schrittmotormodell auf der Kommandozeile, als CSV"; do
    program=${page%% *}
    LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/de/man1/$program.1.gz" >"$work/man.txt" 2>&1 ||
        fail "man cannot show the German page of $program: $(cat "$work/man.txt")"
    for line in BEZEICHNUNG "       $page" ÜBERSICHT BESCHREIBUNG OPTIONEN "SIEHE AUCH" \
        "       --help, -h" "              diese Liste ausgeben und enden"; do
        grep -qxF -- "$line" "$work/man.txt" ||
            fail "the German page of $program lacks the line \"$line\": $(cat "$work/man.txt")"
    done
done

# Icons: each size square and transparent around the round motor; the scalable one shows
# the same picture as the 128-pixel one.
for size in "${sizes[@]}"; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
    info=$(file -b "$icon")
    [[ $info == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || fail "icon $size: $info"
    corner=$($convert "$icon" -format "%[fx:p{0,0}.a]" info:)
    centre=$($convert "$icon" -format "%[fx:p{$((size / 2)),$((size / 2))}.a]" info:)
    [[ $corner == 0 && $centre == 1 ]] || fail "icon $size: corner alpha $corner, centre $centre"
done
rsvg-convert -w 128 -h 128 "$share/icons/hicolor/scalable/apps/$app_id.svg" -o "$work/svg.png" ||
    fail "the scalable icon does not render"
differing=$($convert "$share/icons/hicolor/128x128/apps/$app_id.png" "$work/svg.png" -alpha off \
    -compose difference -composite -threshold 25% -format "%[fx:mean*w*h]" info:)
echo "scalable icon: $differing of 16384 pixels differ from the 128-pixel one"
((${differing%.*} < 160)) || fail "the scalable icon is not the picture the program draws"

# Both programs from the unpacked tree, with the trees hidden and a minimal environment.
run_hidden() {
    # One tree may lie inside the other: what the first mount hid needs no second one.
    unshare --mount --map-root-user sh -c '
        for tree in "$1" "$2"; do
            [ ! -d "$tree" ] || mount -t tmpfs none "$tree" || exit 125
        done
        shift 2 && cd / && exec "$@"' \
        hide "$binary_dir" "$source_dir" \
        env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 "$@"
}
if ! run_hidden true 2>"$work/unshare.log"; then
    echo "SKIP: no private mount namespace here: $(cat "$work/unshare.log")"
    exit 77
fi
for tree in "$binary_dir/CMakeCache.txt" "$source_dir/CMakeLists.txt"; do
    ! run_hidden test -e "$tree" || fail "$tree is still visible"
done

run_hidden "$root/usr/bin/stepper" --headless --ticks 10 --screenshot "$work/shot.png" \
    >"$work/stepper.out" 2>&1 || fail "unpacked stepper: $(cat "$work/stepper.out")"
info=$(file -b "$work/shot.png")
[[ $info == "PNG image data, 531 x 575,"* ]] || fail "stepper's screenshot: $info"
# Text needs the font from fontconfig: the label "Geschwindigkeit" (dialog units 78, 255, 65 x 8
# at 6 x 13 base units) must be inked, and nothing may have been said about fonts.
[[ ! -s $work/stepper.out ]] || fail "unpacked stepper said: $(cat "$work/stepper.out")"
ink=$($convert "$work/shot.png" -crop 97x13+117+414 +repage -threshold 30% -negate \
    -format "%[fx:mean*w*h]" info:)
((${ink%.*} > 40)) || fail "no text in the unpacked stepper's picture ($ink dark pixels)"

run_hidden "$root/usr/bin/stepper-trace" --ticks 10 >"$work/trace.csv" 2>"$work/trace.err" ||
    fail "unpacked stepper-trace: $(cat "$work/trace.err")"
lines=$(wc -l <"$work/trace.csv")
[[ $lines == 11 ]] || fail "stepper-trace wrote $lines lines, not a header and 10 rows"
# The catalogues beside the unpacked programs, with the build tree hidden, and no German locale
# generated here: the line is German all the same.
run_hidden env LANG=de_DE.UTF-8 "$root/usr/bin/stepper-trace" --ticks 1 --png /nonexistent/x.png \
    >/dev/null 2>"$work/trace.err" && fail "stepper-trace wrote into /nonexistent"
grep -qx 'stepper-trace: kann "/nonexistent/x.png" nicht schreiben: der Ordner "/nonexistent" ist nicht nutzbar (Datei oder Ordner nicht vorhanden)' \
    "$work/trace.err" || fail "the unpacked stepper-trace is not German: $(cat "$work/trace.err")"
echo "ok"

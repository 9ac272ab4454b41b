#!/usr/bin/env bash
# Refreshes the message catalogues: po/stepper.pot from the texts the sources mark (Tr, TrF,
# TrNoop and the outputs' OutputText; Tr and TrNoop in data/man-page.sh), then each po/LANG.po
# merged with it. English, the language of the ids, is a copy of the ids; other languages keep
# their translations and get the new texts untranslated (and old ones marked obsolete) for a
# translator to fill in.
#   scripts/update-po.sh --check   changes nothing; fails when a marked text is missing from a
#                                  catalogue or untranslated there (77: not a git checkout)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! sources=$(git ls-files '*.cpp' '*.h' 2>/dev/null); then
  echo "update-po: not a git checkout, so the sources are not known" >&2
  exit 77
fi
sources=$(grep -v '^tests/\|^bench/\|^fuzz/\|^examples/' <<<"$sources" | sort)
extract() {
  # shellcheck disable=SC2086
  xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=TrF:1 --keyword=TrNoop \
    --keyword=OutputText:1 --keyword=OutputTextId --add-comments=TRANSLATORS: --sort-by-file --no-wrap \
    --package-name="Schrittmotor Simulation" --msgid-bugs-address=stepper@schrittmotor.de \
    --copyright-holder="Schrittmotor Simulation" -o "$1" $sources
  # The texts are UTF-8 (xgettext leaves the charset open while every id is ASCII).
  sed -i 's/charset=CHARSET/charset=UTF-8/' "$1"
  # The translated manual pages' texts, marked in the script that writes them.
  xgettext --join-existing --language=Shell --from-code=UTF-8 --keyword --keyword=Tr --keyword=TrNoop \
    --add-comments=TRANSLATORS: --sort-by-file --no-wrap -o "$1" \
    --package-name="Schrittmotor Simulation" --msgid-bugs-address=stepper@schrittmotor.de \
    --copyright-holder="Schrittmotor Simulation" data/man-page.sh
  # The desktop entry and the AppStream metadata, by their own rules (xgettext knows both).
  xgettext --join-existing --from-code=UTF-8 --sort-by-file --no-wrap -o "$1" \
    --package-name="Schrittmotor Simulation" --msgid-bugs-address=stepper@schrittmotor.de \
    --copyright-holder="Schrittmotor Simulation" data/stepper.desktop.in data/stepper.metainfo.xml.in
}
if [[ ${1:-} == --check ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  extract "$work/stepper.pot"
  status=0
  for po in po/*.po; do
    # Every marked text is in the catalogue and translated there.
    if ! msgcmp "$po" "$work/stepper.pot" 2>"$work/msgcmp.log"; then
      echo "update-po: $po lacks texts the sources mark (run make po and translate):" >&2
      grep -v '^msgcmp:' "$work/msgcmp.log" | head -n 20 >&2
      status=1
    fi
    if [[ -n $(msgattrib --only-fuzzy --no-obsolete "$po") ]]; then
      echo "update-po: $po has fuzzy translations" >&2
      status=1
    fi
  done
  exit $status
fi
extract po/stepper.pot.new
# The creation date alone changes on every run: keep the old file then.
if [[ -f po/stepper.pot ]] &&
  diff -q <(grep -v '^"POT-Creation-Date' po/stepper.pot) \
    <(grep -v '^"POT-Creation-Date' po/stepper.pot.new) >/dev/null; then
  rm po/stepper.pot.new
else
  mv po/stepper.pot.new po/stepper.pot
fi
for po in po/*.po; do
  lang=$(basename "$po" .po)
  if [[ $lang == en ]]; then
    msgmerge --quiet --no-fuzzy-matching --no-wrap --lang=en "$po" po/stepper.pot |
      msgattrib --no-obsolete --no-wrap | msgen --no-wrap -o "$po" -
  else
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap --lang="$lang" "$po" po/stepper.pot
  fi
  msgfmt --check --statistics -o /dev/null "$po"
done

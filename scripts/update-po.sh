#!/usr/bin/env bash
# Refreshes the message catalogues: po/stepper.pot from the texts the sources mark (Tr, TrF,
# TrNoop and the outputs' OutputText), then each po/LANG.po merged with it. English, the
# language of the ids, is a copy of the ids; other languages keep their translations and get
# the new texts untranslated (and old ones marked obsolete) for a translator to fill in.
set -euo pipefail
cd "$(dirname "$0")/.."
sources=$(git ls-files '*.cpp' '*.h' | grep -v '^tests/\|^bench/\|^fuzz/\|^examples/' | sort)
# shellcheck disable=SC2086
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=TrF:1 --keyword=TrNoop \
  --keyword=OutputText:1 --keyword=OutputTextId --add-comments=TRANSLATORS: --sort-by-file --no-wrap \
  --package-name="Schrittmotor Simulation" --msgid-bugs-address=stepper@schrittmotor.de \
  --copyright-holder="Schrittmotor Simulation" -o po/stepper.pot.new $sources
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
    msgmerge --quiet --update --backup=none --no-wrap --lang="$lang" "$po" po/stepper.pot
  fi
  msgfmt --check --statistics -o /dev/null "$po"
done

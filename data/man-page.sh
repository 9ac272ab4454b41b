#!/usr/bin/env bash
# Writes a program's manual page in another language from the message catalogue and the
# program's own help in that language:
#   man-page.sh LANG PROGRAM ENGLISH_PAGE LOCALE_DIR OUTPUT
# The page has the English page's header, the NAME line and the headings from the catalogue,
# the synopsis, summary and options as `PROGRAM --help` gives them in LANG, a pointer to the
# English page for the rest, and the English page's SEE ALSO. make po takes the texts marked
# with Tr below into the catalogue; a translation missing there fails the build.
set -euo pipefail

if [[ $# -ne 5 ]]; then
  echo "usage: man-page.sh LANG PROGRAM ENGLISH_PAGE LOCALE_DIR OUTPUT" >&2
  exit 2
fi
lang=$1 program=$2 english=$3 locales=$4 output=$5
name=$(basename "$english" .1)

# The text in LANG, from the compiled catalogue; C.UTF-8 needs no generated locale.
Tr() {
  local text
  text=$(LC_ALL=C.UTF-8 LANGUAGE=$lang TEXTDOMAINDIR=$locales gettext -d stepper "$1")
  if [[ $text == "$1" ]]; then
    echo "man-page: the $lang catalogue in $locales has no translation of \"$1\"" >&2
    exit 1
  fi
  printf '%s' "$text"
}

# Text for roff: backslashes escaped, a hyphen that starts a word (an option's) as a minus
# sign, a leading dot or quote made harmless, and every character beyond ASCII as groff's
# \[uXXXX], whatever the reader's locale.
Roff() {
  perl -CSD -pe 's/\\/\\e/g; s/(?<![[:alnum:]])-/\\-/g; s/^([.\x27])/\\&$1/;
                 s/([^\x00-\x7f])/sprintf("\\[u%04X]", ord($1))/ge'
}

# Marks a text for the catalogue where it is not yet translated.
TrNoop() {
  printf '%s' "$1"
}

# What each page's NAME line says after the program's name, as the English page says it.
case $name in
stepper) english_name=$(TrNoop "animated stepper motor simulation in a dialog window") ;;
stepper-trace) english_name=$(TrNoop "the stepper motor model on the command line, as CSV") ;;
*)
  echo "man-page: no NAME line known for $name" >&2
  exit 1
  ;;
esac
if [[ $(sed -n '/^\.SH NAME$/{n;s/^[^ ]* \\- //;s/\\-/-/g;p;q}' "$english") != "$english_name" ]]; then
  echo "man-page: the NAME line of $english is not \"$english_name\"; change both together" >&2
  exit 1
fi

help=$(LC_ALL=C.UTF-8 LANGUAGE=$lang TEXTDOMAINDIR=$locales "$program" --help)
# The help: the synopsis (its first line and the indented ones after it), the summary up to
# the first option, then one line per option, its usage and its text two spaces apart.
synopsis=()
description=()
options=()
while IFS= read -r line; do
  if [[ ${#options[@]} -eq 0 && $line != "  -"* ]]; then
    if [[ ${#description[@]} -eq 0 && (${#synopsis[@]} -eq 0 || $line == " "*) ]]; then
      synopsis+=("${line#*"$name "}")
    else
      description+=("$line")
    fi
  else
    options+=("${line#  }")
  fi
done <<<"$help"
if [[ ${#synopsis[@]} -eq 0 || ${#options[@]} -eq 0 ]]; then
  echo "man-page: $program --help gave no synopsis or no options" >&2
  exit 1
fi

# Each translated first, so that a missing one ends the script.
manual=$(Tr "User Commands")
name_text=$(Tr "$english_name")
pointer=$(Tr "The whole description, with the exit statuses and examples, is in the English manual page:")
# TRANSLATORS: the headings of a manual page, as the language's manual pages spell them.
name_heading=$(Tr "NAME")
synopsis_heading=$(Tr "SYNOPSIS")
description_heading=$(Tr "DESCRIPTION")
options_heading=$(Tr "OPTIONS")
see_also_heading=$(Tr "SEE ALSO")
header=$(sed -n '1{/^\.TH .* "User Commands"$/p}' "$english")
if [[ -z $header ]]; then
  echo "man-page: $english does not start with a .TH line of the \"User Commands\"" >&2
  exit 1
fi

escaped_name=${name//-/\\-}
{
  echo ".\\\" Made by data/man-page.sh from the $lang catalogue and $name --help; do not edit."
  # The English page's header, with its manual's name translated.
  echo "${header% \"User Commands\"} \"$(printf '%s' "$manual" | Roff)\""
  echo ".SH $(printf '%s' "$name_heading" | Roff)"
  echo "$escaped_name \\- $(printf '%s' "$name_text" | Roff)"
  echo ".SH $(printf '%s' "$synopsis_heading" | Roff)"
  first=1
  for line in "${synopsis[@]}"; do
    [[ $first -eq 1 ]] || echo ".br"
    first=0
    echo ".B $escaped_name"
    printf '%s\n' "${line}" | Roff
  done
  echo ".SH $(printf '%s' "$description_heading" | Roff)"
  printf '%s\n' "${description[@]}" | Roff
  echo ".PP"
  printf '%s\n' "$pointer" | Roff
  echo ".B man \\-L en $escaped_name"
  echo ".SH $(printf '%s' "$options_heading" | Roff)"
  for line in "${options[@]}"; do
    usage=${line%%"  "*}
    text=${line#"$usage"}
    text=${text#"${text%%[! ]*}"}
    echo ".TP"
    # Option names in bold, their values in italics.
    marked=""
    read -ra words <<<"$usage"
    for word in "${words[@]}"; do
      escaped=$(printf '%s' "$word" | Roff)
      [[ $word == -* ]] && marked+="\\fB$escaped\\fR " || marked+="\\fI$escaped\\fR "
    done
    echo "${marked% }"
    printf '%s\n' "$text" | Roff
  done
  echo ".SH $(printf '%s' "$see_also_heading" | Roff)"
  sed -n '/^\.SH SEE ALSO$/,${/^\.SH SEE ALSO$/d;p}' "$english"
} >"$output.new"
mv "$output.new" "$output"

#!/usr/bin/env bash
# clang-tidy (.clang-tidy: the house's naming) over the C++ sources a change touches:
#   scripts/lint.sh [BASE]
# The change is everything since BASE (default: where the branch left main), committed or not.
# A touched header is checked through the sources of the same folder that include it. Needs
# the compile commands of the dev build (cmake --preset dev). Exit status 1 on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [[ ! -f $build/compile_commands.json ]]; then
  echo "lint: $build/compile_commands.json is missing; run: cmake --preset dev" >&2
  exit 2
fi
base=${1:-$(git merge-base HEAD main 2>/dev/null || git rev-list --max-parents=0 HEAD)}
mapfile -t changed < <({ git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h'
                         git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
if [[ ${#changed[@]} -eq 0 ]]; then
  echo "lint: no C++ source changed since $(git rev-parse --short "$base")"
  exit 0
fi
sources=()
headers=()
for file in "${changed[@]}"; do
  case $file in
  *.cpp) sources+=("$file") ;;
  *.h)
    headers+=("$file")
    # The sources beside the header that include it carry it through the check.
    while IFS= read -r user; do sources+=("$user"); done < <(
      grep -l --include='*.cpp' -F "#include \"$file\"" "$(dirname "$file")"/*.cpp 2>/dev/null || true)
    ;;
  esac
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
# Only sources the build compiles have compile commands (the browser's are left out).
checked=()
for file in "${sources[@]}"; do
  if grep -qF "\"file\": \"$PWD/$file\"" "$build/compile_commands.json"; then
    checked+=("$file")
  else
    echo "lint: $file is not in the dev build; not checked"
  fi
done
if [[ ${#checked[@]} -eq 0 ]]; then
  echo "lint: nothing of the change is compiled by the dev build"
  exit 0
fi
# Findings in the touched headers count; other headers are someone else's change.
filter='^$'
if [[ ${#headers[@]} -gt 0 ]]; then
  filter="^$PWD/($(printf '%s|' "${headers[@]}" | sed 's/|$//; s/\./\\./g'))\$"
fi
echo "lint: clang-tidy over ${#checked[@]} source(s) and ${#headers[@]} header(s)"
clang-tidy -p "$build" --quiet --header-filter="$filter" "${checked[@]}" 2>&1 |
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing' |
  { grep . || true; } | tee /tmp/lint.$$ >&2 || true
status=0
grep -q -E 'error:|warning:' /tmp/lint.$$ && status=1
rm -f /tmp/lint.$$
exit $status

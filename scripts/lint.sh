#!/usr/bin/env bash
# clang-tidy (.clang-tidy: the house's naming) over the C++ sources of a change or of the tree:
#   scripts/lint.sh [BASE]   the sources a change touches
#   scripts/lint.sh --all    every source of the tree, as the dev and browser builds compile it
# The change is everything since BASE (default: where the branch left main), committed or not.
# A touched header is checked through the sources of the same folder that include it. Needs
# the compile commands of the dev build (cmake --preset dev); --all also those of the browser
# build in build-web/ (made when it is configured, as `make web` or `make lint-all` do), read
# with the target and system headers em++ compiles for (em++ --cflags); a tracked source that
# neither names is read as C++20 with the tree's headers. With --all a finding in any header
# of the tree counts, each one said once. LINT_JOBS (default 6) clang-tidy
# processes run at once. Exit status 1 on a finding, 2 when compile commands are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
web=build-web
jobs=${LINT_JOBS:-6}
if [[ ! -f $build/compile_commands.json ]]; then
  echo "lint: $build/compile_commands.json is missing; run: cmake --preset dev" >&2
  exit 2
fi

# A finding's first line: FILE:LINE:COLUMN: error: ..., or clang-tidy's own error.
finding='^([^ ]+:[0-9]+:[0-9]+: )?(warning|error): '
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs clang-tidy with the compile commands of build $1 and the extra arguments in the array
# named $2 over the files that follow, $jobs at a time, each output kept apart; the header
# filter is $filter.
tidy() {
  local database=$1
  local -n extra=$2
  shift 2
  printf '%s\0' "$@" | xargs -0 -r -n 4 -P "$jobs" sh -c '
    out=$(mktemp "$0/out.XXXXXX")
    database=$1 headers=$2
    shift 2
    exec clang-tidy -p "$database" --quiet --header-filter="$headers" "$@" >"$out" 2>&1' \
    "$scratch" "$database" "$filter" "${extra[@]}" || true
}

# The outputs of tidy without clang-tidy's counts, each finding once (a header's finding comes
# from every source that includes it) with the lines that show it; true when there was one.
report() {
  cat "$scratch"/out.* 2>/dev/null |
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing|^Found compiler error' |
    awk -v finding="$finding" '$0 ~ finding { shown = !seen[$0]++ } shown' >"$scratch/findings"
  rm -f "$scratch"/out.*
  [[ -s $scratch/findings ]] || return 1
  cat "$scratch/findings" >&2
}

# The files of a build's compile commands that are sources of the tree (not generated ones).
compiled() {
  python3 - "$1/compile_commands.json" "$PWD" <<'EOF'
import json, sys
root = sys.argv[2] + "/"
files = {entry["file"] for entry in json.load(open(sys.argv[1]))}
for name in sorted(files):
    relative = name[len(root):] if name.startswith(root) else None
    if relative and not relative.startswith("build"):
        print(relative)
EOF
}

if [[ ${1:-} == --all ]]; then
  if [[ ! -f $web/compile_commands.json ]]; then
    echo "lint: $web/compile_commands.json is missing; run: make lint-all (or make web)" >&2
    exit 2
  fi
  # Every header of the tree: the folders that hold C++ headers.
  mapfile -t folders < <(git ls-files -- '*.h' | cut -d/ -f1 | sort -u)
  filter="^$PWD/($(printf '%s|' "${folders[@]}" | sed 's/|$//'))/"
  mapfile -t devSources < <(compiled "$build")
  mapfile -t webSources < <(compiled "$web")
  none=()
  # em++'s own target, defines and system headers; -mllvm options are for its code generator.
  read -r -a emFlags <<<"$(em++ --cflags | sed -E 's/-mllvm +[^ ]+//g')"
  webArgs=()
  for flag in "${emFlags[@]}"; do webArgs+=("--extra-arg-before=$flag"); done
  # The tracked sources that neither build's commands name (the fuzz targets, which the fuzz
  # build compiles; the clients of the installed package, which their tests compile as
  # projects of their own): C++20 with the tree's headers and those the dev build installs.
  mkdir "$scratch/other"
  mapfile -t otherSources < <(git ls-files -- '*.cpp' |
    grep -v -x -F -f <(printf '%s\n' "${devSources[@]}" "${webSources[@]}") || true)
  python3 - "$scratch/other/compile_commands.json" "$PWD" "$build" "${otherSources[@]}" <<'EOF'
import json, sys
database, root, build, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
json.dump([{"directory": root, "file": f"{root}/{name}",
            "command": f"c++ -std=c++20 -I{root} -I{root}/{build}/include -c {root}/{name}"}
           for name in files], open(database, "w"))
EOF
  echo "lint: clang-tidy over ${#devSources[@]} source(s) of $build, ${#webSources[@]} of $web" \
    "and ${#otherSources[@]} other(s)"
  tidy "$build" none "${devSources[@]}"
  tidy "$web" webArgs "${webSources[@]}"
  tidy "$scratch/other" none "${otherSources[@]}"
  if report; then
    echo "lint: $(grep -c -E "$finding" "$scratch/findings") finding(s)" >&2
    exit 1
  fi
  echo "lint: no findings"
  exit 0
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
# Only sources the build compiles have compile commands (the browser's are left out; --all
# checks them).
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
none=()
tidy "$build" none "${checked[@]}"
report && exit 1
exit 0

#!/usr/bin/env bash
# clang-tidy (.clang-tidy: the house's naming) over the C++ sources of a change or of the tree:
#   scripts/lint.sh [BASE]   the sources a change touches
#   scripts/lint.sh --all    every source and header of the tree
# The change is everything since BASE (default: where the branch left main), committed or not;
# a touched header is checked through the sources of the same folder that include it, and
# only findings in touched headers count. With --all a finding in any header of the tree
# counts, each one said once.
# A source is read as the build that compiles it does: with the compile commands of the dev
# build (cmake --preset dev), else with those of the browser build in build-web/ (made when it
# is configured: make web-configure) and the target and system headers em++ compiles for
# (em++ --cflags), else, for a tracked source neither names (the fuzz targets, the installed
# package's clients), as C++20 with the tree's headers and build/include. Without the browser
# build's commands --all refuses and a change's other sources are not checked.
# LINT_JOBS (default 6) clang-tidy processes run at once. Exit status 1 on a finding, 2 when
# compile commands are missing.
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

# The lines of $1 that are lines of $2 too.
among() { grep -x -F -f <(printf '%s\n' "$2") <<<"$1" || true; }

# clang-tidy over the sources given, each through the build that compiles it; true when there
# was a finding, which is then said, each one once (a header's finding comes from every
# source that includes it), with the lines that show it.
lint() {
  local sources devSources webSources otherSources all
  sources=$(printf '%s\n' "$@")
  all=$(compiled "$build")
  devSources=$(among "$sources" "$all")
  webSources=
  otherSources=
  if [[ -f $web/compile_commands.json ]]; then
    local webAll
    webAll=$(compiled "$web")
    webSources=$(among "$sources" "$webAll")
    all+=$'\n'$webAll
    otherSources=$(grep -v -x -F -f <(printf '%s\n' "$all") <<<"$sources" || true)
  else
    grep -v -x -F -f <(printf '%s\n' "$all") <<<"$sources" |
      sed "s|\$| is not in the dev build and $web/compile_commands.json is missing (make web-configure); not checked|; s|^|lint: |" || true
  fi
  local -a devFiles webFiles otherFiles none=() emFlags webArgs=()
  mapfile -t devFiles < <(sed '/^$/d' <<<"$devSources")
  mapfile -t webFiles < <(sed '/^$/d' <<<"$webSources")
  mapfile -t otherFiles < <(sed '/^$/d' <<<"$otherSources")
  echo "lint: clang-tidy over ${#devFiles[@]} source(s) of $build, ${#webFiles[@]} of $web and" \
    "${#otherFiles[@]} other(s)"
  tidy "$build" none "${devFiles[@]}"
  if [[ ${#webFiles[@]} -gt 0 ]]; then
    # em++'s own target, defines and system headers; -mllvm options are for its code generator.
    read -r -a emFlags <<<"$(em++ --cflags | sed -E 's/-mllvm +[^ ]+//g')"
    for flag in "${emFlags[@]}"; do webArgs+=("--extra-arg-before=$flag"); done
    tidy "$web" webArgs "${webFiles[@]}"
  fi
  if [[ ${#otherFiles[@]} -gt 0 ]]; then
    mkdir -p "$scratch/other"
    python3 - "$scratch/other/compile_commands.json" "$PWD" "$build" "${otherFiles[@]}" <<'EOF'
import json, sys
database, root, build, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
json.dump([{"directory": root, "file": f"{root}/{name}",
            "command": f"c++ -std=c++20 -I{root} -I{root}/{build}/include -c {root}/{name}"}
           for name in files], open(database, "w"))
EOF
    tidy "$scratch/other" none "${otherFiles[@]}"
  fi
  cat "$scratch"/out.* 2>/dev/null |
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing|^Found compiler error' |
    awk -v finding="$finding" '$0 ~ finding { shown = !seen[$0]++ } shown' >"$scratch/findings"
  [[ -s $scratch/findings ]] || return 1
  cat "$scratch/findings" >&2
  echo "lint: $(grep -c -E "$finding" "$scratch/findings") finding(s)" >&2
}

if [[ ${1:-} == --all ]]; then
  if [[ ! -f $web/compile_commands.json ]]; then
    echo "lint: $web/compile_commands.json is missing; run: make lint-all (or make web-configure)" >&2
    exit 2
  fi
  # Every header of the tree: the folders that hold C++ headers.
  mapfile -t folders < <(git ls-files -- '*.h' | cut -d/ -f1 | sort -u)
  filter="^$PWD/($(printf '%s|' "${folders[@]}" | sed 's/|$//'))/"
  mapfile -t sources < <(git ls-files -- '*.cpp')
  lint "${sources[@]}" && exit 1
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
if [[ ${#sources[@]} -eq 0 ]]; then
  echo "lint: no source of the change includes its headers"
  exit 0
fi
# Findings in the touched headers count; other headers are someone else's change.
filter='^$'
if [[ ${#headers[@]} -gt 0 ]]; then
  filter="^$PWD/($(printf '%s|' "${headers[@]}" | sed 's/|$//; s/\./\\./g'))\$"
fi
lint "${sources[@]}" && exit 1
exit 0

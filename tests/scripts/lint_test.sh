#!/usr/bin/env bash
# scripts/lint.sh in a scratch repository with compile commands of its own, for a dev build and
# a browser build: --all finds a bad name in a header once however many sources include it,
# in a branch only the browser build compiles (#ifdef __EMSCRIPTEN__), in a source only it
# compiles (with <emscripten.h>) and in a tracked source neither compiles; it says so with exit status 1, with 0 once the names are
# fixed, and with 2 when the browser build's commands are missing. Without --all it checks
# what changed since the branch left main, each source as its build compiles it.
#   lint_test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: lint_test.sh SOURCE_DIR}
for tool in clang-tidy em++ git python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not found"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repo=$work/repo
mkdir -p "$repo/scripts" "$repo/lib" "$repo/build" "$repo/build-web"
cp "$source_dir/scripts/lint.sh" "$repo/scripts/"
cp "$source_dir/.clang-tidy" "$repo/"
cat >"$repo/lib/Shared.h" <<'END'
#pragma once
int shared_Count();
END
cat >"$repo/lib/First.cpp" <<'END'
#include "lib/Shared.h"
#ifdef __EMSCRIPTEN__
int web_Branch = 0;
#endif
int shared_Count() { return 1; }
END
cat >"$repo/lib/Second.cpp" <<'END'
#include "lib/Shared.h"
int Twice() { return 2 * shared_Count(); }
END
cat >"$repo/lib/Page.cpp" <<'END'
#include <emscripten.h>
int page_Only = 0;
END
cat >"$repo/lib/Elsewhere.cpp" <<'END'
#include "lib/Shared.h"
int built_Elsewhere = 0;
END
# The compile commands as CMake writes them: the dev build compiles two sources, the browser
# build one of them and a page-only one.
python3 - "$repo" <<'END'
import json, sys
repo = sys.argv[1]
def entries(compiler, names, build):
    return [{"directory": f"{repo}/{build}",
             "command": f"{compiler} -I{repo} -std=c++20 -c {repo}/lib/{name}",
             "file": f"{repo}/lib/{name}"} for name in names]
json.dump(entries("/usr/bin/c++", ["First.cpp", "Second.cpp"], "build"),
          open(f"{repo}/build/compile_commands.json", "w"))
json.dump(entries("/usr/bin/em++", ["First.cpp", "Page.cpp"], "build-web"),
          open(f"{repo}/build-web/compile_commands.json", "w"))
END
git -C "$repo" init -q -b main
git -C "$repo" config user.name "Lint Test"
git -C "$repo" config user.email "lint@test.invalid"
printf 'build/\nbuild-web/\n' >"$repo/.gitignore"
git -C "$repo" add -A
git -C "$repo" commit -q -m "Scratch tree"

failures=0
fail() {
  echo "FAIL: $*"
  sed 's/^/    /' "$work/out"
  failures=$((failures + 1))
}
# lint STATUS ARGS...: runs the script, its output in $work/out, and checks its exit status.
lint() {
  local want=$1 got=0
  shift
  "$repo/scripts/lint.sh" "$@" >"$work/out" 2>&1 || got=$?
  [[ $got == "$want" ]] || fail "lint.sh $* ended with $got, not $want"
}
findings() { grep -c -E "^[^ ]+:[0-9]+:[0-9]+: (warning|error): .*'$1'" "$work/out" || true; }

lint 1 --all
for name in shared_Count web_Branch page_Only built_Elsewhere; do
  [[ $(findings "$name") == 1 ]] || fail "--all: '$name' is not named exactly once"
done
grep -q -E '^lint: 4 finding\(s\)$' "$work/out" || fail "--all: the count is not 4"
grep -q "file not found" "$work/out" && fail "--all: a header was not found"

# The change since main, each source through the build that compiles it; a finding in a
# header the change did not touch does not count.
sed -i 's/int Twice/int twice_Over/' "$repo/lib/Second.cpp"
echo "// touched" >>"$repo/lib/Page.cpp"
echo "// touched" >>"$repo/lib/Elsewhere.cpp"
lint 1
for name in twice_Over page_Only built_Elsewhere; do
  [[ $(findings "$name") == 1 ]] || fail "the change: '$name' is not named exactly once"
done
[[ $(findings shared_Count) == 0 ]] || fail "the change: an untouched header's finding counts"
# Without the browser build's commands only the dev build's sources can be checked.
mv "$repo/build-web/compile_commands.json" "$work/web.json"
lint 1
[[ $(findings twice_Over) == 1 && $(findings page_Only) == 0 ]] ||
  fail "the change without build-web: not the dev build's sources alone"
grep -q "lib/Page.cpp is not in the dev build and build-web/compile_commands.json is missing" \
  "$work/out" || fail "the change without build-web: Page.cpp is not said to be left out"
mv "$work/web.json" "$repo/build-web/compile_commands.json"
git -C "$repo" checkout -q lib
lint 0

sed -i 's/shared_Count/SharedCount/g; s/web_Branch/webBranch/; s/page_Only/pageOnly/; s/built_Elsewhere/builtElsewhere/' \
  "$repo"/lib/*.cpp "$repo/lib/Shared.h"
lint 0 --all
grep -q '^lint: no findings$' "$work/out" || fail "--all: a clean tree is not said to be clean"

rm "$repo/build-web/compile_commands.json"
lint 2 --all
grep -q "build-web/compile_commands.json is missing" "$work/out" || fail "--all: no word of build-web"

((failures == 0)) || exit 1
echo "lint.sh: every case as expected"

#!/usr/bin/env bash
# `make hooks` installs scripts/commit-msg into a repository, and git then refuses commits
# whose subject runs past 72 characters or is not set off from the body.
#   commit_msg_test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: commit_msg_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repo=$work/repo
git init -q "$repo"
git -C "$repo" config user.name "Hook Test"
git -C "$repo" config user.email "hook@test.invalid"
GIT_DIR=$repo/.git make -s -C "$source_dir" hooks >/dev/null
[[ -x $repo/.git/hooks/commit-msg ]] || { echo "FAIL: make hooks installed nothing"; exit 1; }

failures=0
n=0
expect() { # expect accept|refuse MESSAGE
  local want=$1 message=$2 got
  n=$((n + 1))
  echo "$n" >"$repo/file"
  git -C "$repo" add file
  if git -C "$repo" commit -q -m "$message" >/dev/null 2>"$work/err"; then got=accept; else got=refuse; fi
  if [[ $got != "$want" ]]; then
    echo "FAIL: expected $want, got $got: $(printf '%q' "$message")"
    cat "$work/err"
    failures=$((failures + 1))
    git -C "$repo" reset -q
  fi
}
x72=$(printf 'x%.0s' $(seq 72))
expect accept "Short subject"
expect accept "$x72"
expect refuse "${x72}y"
expect accept "Ümläute zählen je ein Zeichen: äöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöü"
expect accept "$(printf 'Subject\n\nWhy it changed.')"
expect refuse "$(printf 'Subject\nno empty line before the body')"
((failures == 0)) || exit 1
echo "commit-msg: $n cases as expected"

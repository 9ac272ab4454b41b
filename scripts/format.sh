#!/usr/bin/env bash
# clang-format over the tracked C++ sources: `format.sh` rewrites them, `format.sh --check`
# changes nothing and fails naming every file that is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format: not a git checkout; the tracked sources are unknown" >&2
  exit 2
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
[[ ${#files[@]} -gt 0 ]] || exit 0

if [[ "${1:-}" == "--check" ]]; then
  report=$(mktemp)
  trap 'rm -f "$report"' EXIT
  if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
    echo "format: these files are not formatted (make format fixes them):" >&2
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
  fi
else
  clang-format -i "${files[@]}"
fi

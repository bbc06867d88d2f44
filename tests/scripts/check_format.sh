#!/usr/bin/env bash
# Every C++ source file is as .clang-format lays it out, and every shell
# script passes shellcheck. Lists the files that do not and shows how to fix
# them.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
  mapfile -t all < <(git ls-files --cached --others --exclude-standard)
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
  mapfile -t all < <(find . -path ./build -prune -o -path ./.git -prune -o -type f -print)
fi
status=0
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted as .clang-format says (${#bad[@]} files):"
  printf '    %s\n' "${bad[@]}"
  echo "fix with: clang-format -i ${bad[*]}"
  status=1
fi

# The scripts: files that start with a shell's #! line, and the sourced ones,
# which name their shell for shellcheck.
scripts=()
for f in "${all[@]}"; do
  [ -f "$f" ] || continue
  if head -n 1 "$f" | grep -qE '^#!.*[/ ](ba|da)?sh$' ||
    head -n 2 "$f" | grep -q '^# shellcheck shell='; then
    scripts+=("$f")
  fi
done
if ! command -v shellcheck >/dev/null; then
  echo "shellcheck is not installed: run scripts/setup"
  status=1
elif ! shellcheck -x "${scripts[@]}"; then
  echo "shellcheck found the faults above in the scripts"
  status=1
fi
[ "$status" -eq 0 ] && echo "formatting: ${#files[@]} C++ files, shellcheck: ${#scripts[@]} scripts"
exit "$status"

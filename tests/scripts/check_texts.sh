#!/usr/bin/env bash
# Every text defined in texts/ is used by the product's code: a text that
# nothing shows any more is found here, not by a reader of the list. (Each
# pattern's placeholders are checked when it is compiled; see
# texts/pattern.h.) Lists the unused ones and where they are defined.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t code < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
    grep -v -e '^texts/' -e '^tests/')
else
  mapfile -t code < <(find . -path ./build -prune -o -path ./texts -prune -o -path ./tests -prune \
    -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
existing=()
for f in "${code[@]}"; do
  [ -f "$f" ] && existing+=("$f")
done
defined=0
unused=()
for header in texts/*_texts.h; do
  while IFS= read -r name; do
    defined=$((defined + 1))
    if ! grep -qE -- "texts::${name}\b" "${existing[@]}"; then
      unused+=("$header: $name")
    fi
  done < <(sed -nE 's/^inline constexpr [A-Za-z_<>0-9]+ (k[A-Za-z0-9_]+)(\[\])?[ {=].*/\1/p' "$header")
done
if [ "$defined" -eq 0 ]; then
  echo "no texts found in texts/*_texts.h: the check reads nothing"
  exit 1
fi
if [ ${#unused[@]} -gt 0 ]; then
  echo "texts defined but used nowhere (${#unused[@]}):"
  printf '    %s\n' "${unused[@]}"
  echo "remove them, or use them where they belong"
  exit 1
fi
echo "texts: all $defined used"

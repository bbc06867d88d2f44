#!/usr/bin/env bash
# The guide that goes into the package: its title carries the version the
# zip is named by, which is the project's (given as $1 by CMake), its rule is
# as long as the title, no placeholder is left, and it is UTF-8 with a byte
# order mark and Windows line ends throughout.
set -uo pipefail
export LC_ALL=C.UTF-8
root=$(cd "$(dirname "$0")/../.." && pwd)
project_version=${1:?the project version}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

zip_version=$(bash "$root/scripts/package-guide" version) || fail "no version for the zip"
[ "$zip_version" = "$project_version" ] ||
  fail "the zip would be named $zip_version, the project is $project_version"
bash "$root/scripts/package-guide" write "$work/LÄSMIG.txt" || fail "the guide was not written"
guide="$work/LÄSMIG.txt"

[ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "no UTF-8 byte order mark"
title=$(head -n 1 "$guide" | tail -c +4 | tr -d '\r')
[ "$title" = "ORVClean $project_version – rensning av Orvantas Datamapp" ] ||
  fail "the title reads: $title"
rule=$(sed -n 2p "$guide" | tr -d '\r')
if [ "${#rule}" -ne "${#title}" ] || [ -n "${rule//=/}" ]; then
  fail "the rule under the title is not as long as it: $rule"
fi
grep -q '@VERSION@' "$guide" && fail "a placeholder is left: $(grep -n '@VERSION@' "$guide")"
grep -q "ORVClean-$project_version.zip" "$guide" || fail "the guide does not name the zip"
lines=$(wc -l <"$guide")
crlf=$(grep -c $'\r$' "$guide")
[ "$lines" -eq "$crlf" ] || fail "$((lines - crlf)) of $lines lines do not end with CR LF"
cmp -s <(tail -n +3 "$guide" | tr -d '\r') \
  <(tail -n +3 "$root/package/LÄSMIG.txt" | sed "s/@VERSION@/$project_version/g") ||
  fail "the guide's text differs from package/LÄSMIG.txt beyond the version"

[ "$failed" -eq 0 ] && echo "the package's guide names version $project_version"
exit "$failed"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the house rules a build can check: every C++ file of the tree formatted as
# .clang-format says (clang-format 14, Debian's), and every source file opening with its
# SPDX licence line. Lists what breaks a rule and exits 1; `--fix` formats and adds the
# missing licence lines instead.
#   tools/check-style.sh [--fix]
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
fix=no
[ "${1:-}" = --fix ] && fix=yes
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "check-style: clang-format is not installed (Debian: clang-format)" >&2
  exit 2
fi

spdx="SPDX-License-Identifier: GPL-3.0-or-later"
status=0

# The C++ sources, the build files and the scripts the project writes itself; the fuzz
# corpus and other data are not sources.
mapfile -t cxx < <(git ls-files -- '*.cpp' '*.h')
mapfile -t others < <(git ls-files -- '*CMakeLists.txt' '*.cmake' '*.sh' '*.py' '*.pl' .ci/run bench/run-all)

if [ "$fix" = yes ]; then
  "$formatter" -i "${cxx[@]}"
else
  unformatted=()
  for f in "${cxx[@]}"; do
    "$formatter" --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
  done
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "not formatted as .clang-format says (tools/check-style.sh --fix formats them):"
    printf '  %s\n' "${unformatted[@]}"
    status=1
  fi
fi

# The licence line stands in the first three lines (after a #! line and a blank one at most).
missing=()
for f in "${cxx[@]}" "${others[@]}"; do
  head -n 3 "$f" | grep -q "$spdx" || missing+=("$f")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$fix" = yes ]; then
    for f in "${missing[@]}"; do
      case "$f" in
        *.cpp|*.h) comment="// $spdx" ;;
        *) comment="# $spdx" ;;
      esac
      if head -n 1 "$f" | grep -q '^#!'; then
        sed -i "1a $comment" "$f"
      else
        sed -i "1i $comment" "$f"
      fi
    done
  else
    echo "without the line \"$spdx\" at the top:"
    printf '  %s\n' "${missing[@]}"
    status=1
  fi
fi
exit $status

#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# with the tree's .clang-format, and names each such file. The fix is
#   clang-format -i FILE...
# Files of a tree that is not a git checkout are found by their names, the
# build directories left out.
set -euo pipefail
cd "$(dirname "$0")/.."

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' file; do files+=("$file"); done \
    < <(git ls-files -z -- '*.cpp' '*.hpp' '*.h' '*.cc')
else
  while IFS= read -r -d '' file; do files+=("${file#./}"); done \
    < <(find . \( -path './build*' -o -path './out' \) -prune -o \
             -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' \) -print0)
fi

unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "not formatted as .clang-format says ($(clang-format --version)):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "fix: clang-format -i ${unformatted[*]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"

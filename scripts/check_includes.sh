#!/usr/bin/env bash
# Checks who may include what, and prints one line per include that breaks a rule:
#   - the game's folders include nothing from platform/ but the PC interface;
#   - only the desktop and web backends (and their tests) include SDL or Emscripten;
#   - tools/ and bench/ include nothing from tests/.
# Exits with 1 when any include breaks a rule. Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."

# The platform/ headers the game's folders may include: the emulated PC.
PC_INTERFACE=(platform/pc/pc.h)
# The game's own folders.
GAME_DIRS=(shell lib math sprites battle draw ui)
# The folders that may include SDL and Emscripten headers: the two backends and their tests.
BACKEND_DIRS=(platform/desktop platform/web tests/desktop tests/web)
# Includes allowed against the rules, each with its reason, as "file:include".
ALLOWED=(
  # The seeking benchmark watches a replay with the tests' own watch host.
  "bench/seek_bench.cpp:support/watch_host.h"
  "bench/seek_bench.cpp:support/fake_view.h"
)

in_list() {  # in_list WORD LIST...: whether WORD is one of LIST
  local word=$1 item
  shift
  for item in "$@"; do [[ $item == "$word" ]] && return 0; done
  return 1
}

under() {  # under FILE DIR...: whether FILE lies in one of the DIRs
  local file=$1 dir
  shift
  for dir in "$@"; do [[ $file == "$dir"/* ]] && return 0; done
  return 1
}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
else
  mapfile -t files < <(find . -path ./build\* -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print | sed 's|^\./||')
fi

((${#files[@]} > 0)) || exit 0

failures=0
fail() {  # fail FILE:LINE INCLUDE WHY
  echo "$1: #include $2: $3"
  failures=$((failures + 1))
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
# Every include as "file:line:text" in one grep over all files.
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  [[ $text =~ $include_re ]] || continue
  quote=${BASH_REMATCH[1]}
  inc=${BASH_REMATCH[2]}
  close='"'
  [[ $quote == '<' ]] && close='>'
  shown=$quote$inc$close
  where="$file:$line"
  in_list "$file:$inc" "${ALLOWED[@]}" && continue

  if under "$file" "${GAME_DIRS[@]}" && [[ $inc =~ (^|/)platform/ ]] &&
    ! in_list "$inc" "${PC_INTERFACE[@]}"; then
    fail "$where" "$shown" "the game includes from platform/ only ${PC_INTERFACE[*]}"
  fi

  if [[ $inc =~ ^(SDL|SDL2/|emscripten) ]] && ! under "$file" "${BACKEND_DIRS[@]}"; then
    fail "$where" "$shown" "SDL and Emscripten belong to ${BACKEND_DIRS[*]}"
  fi

  if under "$file" tools bench && [[ $quote == '"' ]] &&
    { [[ $inc == tests/* ]] || [[ -e tests/$inc && ! -e $inc && ! -e $(dirname "$file")/$inc ]]; }; then
    fail "$where" "$shown" "tools/ and bench/ include nothing from tests/"
  fi
done < <(grep -snH -E '^[[:space:]]*#[[:space:]]*include' "${files[@]}")

if ((failures > 0)); then
  echo "check_includes: $failures include(s) break the include rules" >&2
  exit 1
fi

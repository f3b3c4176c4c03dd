#!/usr/bin/env bash
# The editor as a program on the Wayland desktop run_wayland.sh gives:
#   program_session.sh ZORBIX SAMPLE
# starts ZORBIX with a copy of SAMPLE and waits for its window, a native one of the compositor's (app id
# "zorbix"); a second start "ZORBIX /capture", as a desktop's keyboard shortcut runs it, hands the capture
# to the first and ends with 0; the region the portal's chooser answers opens in the first as a new tab;
# Ctrl+Shift+X asks about that unsaved picture, and Escape cancels the question and the quit. Screenshots
# go to $ZB_WAYLAND_SHOTS.
set -euo pipefail
zorbix=$1 sample=$2
shots=${ZB_WAYLAND_SHOTS:-$PWD}
work=$(mktemp -d)
editor=
cleanup() {
  if [ -n "$editor" ] && kill -0 "$editor" 2>/dev/null; then kill "$editor" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "program_session: $*" >&2
  grim "$shots/program_failed.png" || true
  exit 1
}
# The title, app id and shell of every window the compositor shows, one "title|app id|shell" a line.
windows() {
  swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") and n.get("visible"):
        print("%s|%s|%s" % (n.get("name"), n.get("app_id"), n.get("shell")))
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}
# Waits up to $2 seconds for a window line matching $1 (an extended regular expression); prints it.
window() {
  local deadline=$((SECONDS + $2)) line
  while [ $SECONDS -lt "$deadline" ]; do
    line=$(windows | grep -E "$1" | head -n 1 || true)
    if [ -n "$line" ]; then echo "$line"; return 0; fi
    sleep 0.1
  done
  return 1
}

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
cp "$sample" "$work/sample.zorbx"
cd "$work"

"$zorbix" sample.zorbx &
editor=$!
line=$(window '^sample\.zorbx - Zorbix\|' 60) || fail "the editor's window did not show"
[ "$line" = "sample.zorbx - Zorbix|zorbix|xdg_shell" ] || fail "the window is not a native one of the desktop's: $line"
sleep 0.3
grim "$shots/program_1_started.png"

# The desktop's shortcut runs the program again with /capture: the running editor takes the capture.
echo "200,150 400x250" >"$ZB_WAYLAND_REGION"
status=0
timeout 60 "$zorbix" /capture || status=$?
[ "$status" -eq 0 ] || fail "the second start exited with $status"
window '^Untitled[^|]* - Zorbix\|' 60 >/dev/null || fail "the capture did not open as a new tab"
sleep 0.3
grim "$shots/program_2_captured.png"
[ "$(windows | grep -c ' - Zorbix|')" -eq 1 ] || fail "the second start showed a window"

# Ctrl+Shift+X asks about the new picture first; Escape keeps everything.
swaymsg '[app_id=zorbix] focus' >/dev/null
wtype -M ctrl -M shift x -m shift -m ctrl
window '^Close Untitled[^|]*\|' 30 >/dev/null || fail "Ctrl+Shift+X did not ask about the unsaved capture"
sleep 0.3
grim "$shots/program_3_question.png"
wtype -k Escape
deadline=$((SECONDS + 30))
while windows | grep -q '^Close Untitled' && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
windows | grep -q '^Close Untitled' && fail "Escape did not close the question"
kill -0 "$editor" 2>/dev/null || fail "the editor ended although the question was cancelled"
echo "program_session: passed; screenshots in $shots"

#!/usr/bin/env bash
# The editor as a user starts it, on the X display this runs on (run_x11.sh gives it one):
#   program_session.sh ZORBIX SCREEN_GRAB SAMPLE PICTURE OUT
# starts ZORBIX with a copy of SAMPLE and waits for its window; a second start with a copy of PICTURE hands
# it over and exits 0 (within 20 s, a guard against a hang; ZB_HANDOVER_LIMIT_MS sets another limit), and the window shows it in a
# second tab; Ctrl+W closes that unchanged tab without a question; Ctrl+Shift+X ends the editor with exit
# code 0, and its settings file holds the window's placement under "frmMAIN". Screenshots go to OUT.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/session_support.sh"
zorbix=$1 grab=$2 sample=$3 picture=$4 out=$5
mkdir -p "$out"
work=$(mktemp -d)
editor=
cleanup() {
  if [ -n "$editor" ] && kill -0 "$editor" 2>/dev/null; then kill "$editor" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "program_session: $*" >&2
  "$grab" "$out/failed.png" || true
  exit 1
}

own_home "$work"
cp "$sample" "$work/sample.zorbx"
cp "$picture" "$work/picture.png"
cd "$work"

shot() { sleep 0.5; "$grab" "$out/$1.png" || fail "no screenshot $1"; }

"$zorbix" sample.zorbx &
editor=$!
win=$(window '^sample\.zorbx - Zorbix$' 60) || fail "the editor's window did not show"
shot 1_started

# A second start hands its file to the first and ends.
started=$(date +%s%N)
status=0
timeout 60 "$zorbix" picture.png || status=$?
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$status" -eq 0 ] || fail "the second start exited with $status"
limit=${ZB_HANDOVER_LIMIT_MS:-20000}
[ "$elapsed" -le "$limit" ] || fail "the second start took $elapsed ms (more than $limit)"
window '^picture\.png - Zorbix$' 60 >/dev/null || fail "the handed-over picture did not open in the first window"
[ "$(timeout 5 xdotool search --onlyvisible --name ' - Zorbix$' | wc -l)" -eq 1 ] || fail "the second start showed a window"
shot 2_two_tabs

# Ctrl+W closes the unchanged picture: no question, the sample's tab comes back.
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+w
window '^sample\.zorbx - Zorbix$' 60 >/dev/null || fail "Ctrl+W did not close the picture's tab"
sleep 0.5
[ "$(timeout 5 xdotool search --onlyvisible --pid "$editor" 2>/dev/null | wc -l)" -le 1 ] || fail "Ctrl+W asked something"
shot 3_closed

# Ctrl+Shift+X quits.
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+shift+x
ended "$editor" 60 || fail "Ctrl+Shift+X did not end the editor"
status=0
wait "$editor" || status=$?
editor=
[ "$status" -eq 0 ] || fail "the editor exited with $status"
settings=$XDG_CONFIG_HOME/com.quadrel.zorbix/Zorbix.ini
grep -q '^frmMAIN=' "$settings" || fail "no placement under frmMAIN in $settings"
echo "program_session: passed; screenshots in $out"

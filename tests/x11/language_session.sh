#!/usr/bin/env bash
# The editor and its help in German and French, on the X display this runs on (run_x11.sh gives it one):
#   language_session.sh ZORBIX SCREEN_GRAB SAMPLE OUT
# For each language the editor starts with that language chosen (German in the light look, French in the
# dark one); Ctrl+O opens Qt's file dialog in the language too (its title is Qt's own text), Ctrl+Alt+S the
# program's Save As dialog (its captions with access keys), F1 opens the
# help viewer in the same language and look, its search finds pages, and quitting the editor closes the
# viewer too. Screenshots of the windows go to OUT.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/session_support.sh"
zorbix=$1 grab=$2 sample=$3 out=$4
mkdir -p "$out"
work=$(mktemp -d)
editor=
cleanup() {
  if [ -n "$editor" ] && kill -0 "$editor" 2>/dev/null; then kill "$editor" 2>/dev/null || true; fi
  pkill_viewer
  rm -rf "$work"
}
# Only the viewer this session started: it runs under the session's own runtime folder.
pkill_viewer() {
  local id
  for id in $(timeout 5 xdotool search --name '^(Zorbix-Hilfe|Aide de Zorbix)' 2>/dev/null || true); do
    kill "$(xdotool getwindowpid "$id" 2>/dev/null)" 2>/dev/null || true
  done
}
trap cleanup EXIT
fail() {
  echo "language_session: $*" >&2
  "$grab" "$out/failed.png" || true
  exit 1
}
shot() { sleep 0.7; "$grab" "$out/$1.png" || fail "no screenshot $1"; }

for lang in DE FR; do
  case $lang in
    DE) help='^Zorbix-Hilfe' look=light word=Spotlight open='^Öffnen$' saveas='^Speichern unter$' ;;
    FR) help='^Aide de Zorbix' look=dark word=projecteur open='^Ouvrir$' saveas='^Enregistrer sous$' ;;
  esac
  own_home "$work/$lang"
  mkdir -p "$XDG_CONFIG_HOME/com.quadrel.zorbix"
  printf '%s=%s\n' "$zorbix" "$lang" >"$XDG_CONFIG_HOME/com.quadrel.zorbix/Locales"
  printf '[UI]\nUserTheme=%s\n' "$look" >"$XDG_CONFIG_HOME/com.quadrel.zorbix/Zorbix.ini"
  cp "$sample" "$work/$lang/sample.zorbx"
  cd "$work/$lang"

  "$zorbix" sample.zorbx &
  editor=$!
  win=$(window '^sample\.zorbx - Zorbix$' 60) || fail "$lang: the editor's window did not show"
  shot "${lang}_editor"

  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers ctrl+o
  dialog=$(window "$open" 60) || fail "$lang: Ctrl+O showed no file dialog in the language"
  shot "${lang}_open_dialog"
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers Escape
  deadline=$((SECONDS + 60))
  while [ -n "$(timeout 5 xdotool search --onlyvisible --name "$open" 2>/dev/null || true)" ]; do
    [ $SECONDS -lt $deadline ] || fail "$lang: Esc left the file dialog open"
    sleep 0.2
  done

  # The program's own dialogs carry access keys in the language (underlined in the screenshot).
  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers ctrl+alt+s
  dialog=$(window "$saveas" 60) || fail "$lang: Ctrl+Alt+S showed no Save As dialog"
  shot "${lang}_save_as"
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers Escape
  deadline=$((SECONDS + 60))
  while [ -n "$(timeout 5 xdotool search --onlyvisible --name "$saveas" 2>/dev/null || true)" ]; do
    [ $SECONDS -lt $deadline ] || fail "$lang: Esc left the Save As dialog open"
    sleep 0.2
  done

  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers F1
  viewer=$(window "$help" 60) || fail "$lang: F1 showed no help in the language"
  shot "${lang}_help"
  xdotool windowfocus --sync "$viewer"
  xdotool key --clearmodifiers ctrl+f
  xdotool type --delay 30 "$word"
  xdotool key --clearmodifiers Return
  shot "${lang}_help_search"

  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers ctrl+shift+x
  ended "$editor" 60 || fail "$lang: the editor did not end"
  wait "$editor" || true
  editor=
  deadline=$((SECONDS + 60))
  while [ -n "$(timeout 5 xdotool search --onlyvisible --name "$help" 2>/dev/null || true)" ]; do
    [ $SECONDS -lt $deadline ] || fail "$lang: the help viewer stayed open after the editor ended"
    sleep 0.2
  done
  [ -f "$XDG_CONFIG_HOME/com.quadrel.zorbix/Tolvex.ini" ] || fail "$lang: the viewer kept no size"
done
echo "language_session: passed; screenshots in $out"

#!/usr/bin/env bash
# An install into a temporary prefix, checked as a desktop would see it, and the installed editor started
# through its link (run_x11.sh gives it a display):
#   install_session.sh BUILD_DIR SCREEN_GRAB SAMPLE LEGACY_PVQ OUT
# The layout: the programs and their companions in <prefix>/lib/zorbix, links in <prefix>/bin, the desktop
# entry (desktop-file-validate), the project type for the MIME database, the icons. The installed editor
# converts a legacy picture with the converter beside it and opens its help viewer with F1; the installed
# compiler finds its player resources.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/session_support.sh"
build=$1 grab=$2 sample=$3 legacy=$4 out=$5
mkdir -p "$out"
work=$(mktemp -d)
editor=
cleanup() {
  if [ -n "$editor" ] && kill -0 "$editor" 2>/dev/null; then kill "$editor" 2>/dev/null || true; fi
  pkill_viewer
  rm -rf "$work"
}
# The help viewer the editor started (it leaves it running only when the editor fails).
pkill_viewer() {
  local id pid
  for id in $(timeout 5 xdotool search --name '^Zorbix Help' 2>/dev/null || true); do
    pid=$(xdotool getwindowpid "$id" 2>/dev/null || true)
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
}
trap cleanup EXIT
fail() {
  echo "install_session: $*" >&2
  "$grab" "$out/install_failed.png" || true
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" || { cat "$work/install.log" >&2; fail "the install failed"; }

programs=$prefix/lib/zorbix
for f in Zorbix MurvelCmd pvq2zorb Tolvex Morravel; do
  [ -x "$programs/$f" ] || fail "$programs/$f is missing"
done
[ -f "$programs/Zorbix.vrek" ] || fail "the help file is missing"
for f in Zorbix.DE Zorbix.FR; do
  [ -s "$programs/$f" ] || fail "the language file $f is missing"
done
[ -d "$programs/Resources/Skins" ] || fail "the compiler's resources are missing"
for f in Zorbix MurvelCmd pvq2zorb; do
  [ -L "$prefix/bin/$f" ] || fail "$prefix/bin/$f is no link"
  [ "$(readlink -f "$prefix/bin/$f")" = "$(readlink -f "$programs/$f")" ] || fail "$prefix/bin/$f points elsewhere"
done
entry=$prefix/share/applications/zorbix.desktop
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Exec=Zorbix %F' "$entry" || fail "the entry's Exec line"
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/zorbix.png" ] || fail "no ${size} pixel icon"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/zorbix.svg" ] || fail "no scalable icon"
[ -f "$prefix/share/mime/packages/zorbix.xml" ] || fail "no MIME package"
update-mime-database "$prefix/share/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "the MIME package does not build"; }
grep -q ':application/x-zorbix:\*\.zorbx' "$prefix/share/mime/globs2" || fail "no *.zorbx glob"
grep -qx 'application/x-zorbix application/zip' "$prefix/share/mime/subclasses" || fail "not a kind of zip"

# The installed compiler through its link, from another folder: its resources are found beside it.
cp "$sample" "$work/sample.zorbx"
(cd / && "$prefix/bin/MurvelCmd" "$work/sample.zorbx" "$work/sample.html" >"$work/compile.log") ||
  { cat "$work/compile.log" >&2; fail "the installed compiler failed"; }
[ -d "$work/sample_files" ] || [ -f "$work/sample.html" ] || fail "the installed compiler wrote no page"

# The installed editor through its link.
own_home "$work"
cp "$legacy" "$work/legacy.pvq"
(cd "$work" && exec "$prefix/bin/Zorbix" legacy.pvq) &
editor=$!
win=$(window '^legacy\.zorbx\*? - Zorbix$' 60) || fail "the installed editor did not open the converted picture"
sleep 0.5
"$grab" "$out/installed_editor.png" || fail "no screenshot"
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers F1
window '^Zorbix Help' 60 >/dev/null || fail "F1 did not open the help viewer"
sleep 0.5
"$grab" "$out/installed_help.png" || fail "no screenshot"
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+shift+x
ended "$editor" 60 || fail "Ctrl+Shift+X did not end the installed editor"
status=0
wait "$editor" || status=$?
editor=
[ "$status" -eq 0 ] || fail "the installed editor exited with $status"
# The editor's end tells its help viewer to close.
deadline=$((SECONDS + 60))
while [ -n "$(timeout 5 xdotool search --name '^Zorbix Help' 2>/dev/null || true)" ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
[ -z "$(timeout 5 xdotool search --name '^Zorbix Help' 2>/dev/null || true)" ] || fail "the help viewer stayed after the editor ended"
echo "install_session: passed; screenshots in $out"

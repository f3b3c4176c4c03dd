#!/usr/bin/env bash
# Runs a test program in a Wayland session of its own: run_wayland.sh PROGRAM [ARGS...]
#
# The session: a headless wlroots compositor (sway on the headless backend with the pixman renderer, so no
# GPU is needed), pipewire, and the desktop portal with its wlroots backend, all on a private D-Bus session
# bus. The portal's region chooser is a stand-in that answers what the file $ZB_WAYLAND_REGION holds (a
# region "X,Y WxH" in logical pixels, or "fail"). The program gets WAYLAND_DISPLAY, SWAYSOCK (the
# compositor's control socket, for swaymsg) and QT_QPA_PLATFORM=wayland; ZB_WAYLAND_SHOTS names where its
# screenshots go.
#
# The compositor refuses to run as root: run as root, the session runs as the unprivileged user
# "zbwayland" (made when missing). Where the machine cannot give the session (no packages), it says why
# and ends with code 77, which CTest counts as skipped.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
skip() { echo "run_wayland: SKIPPED: $*" >&2; exit 77; }

portal=/usr/libexec/xdg-desktop-portal
backend=/usr/libexec/xdg-desktop-portal-wlr
for tool in sway swaymsg grim wtype pipewire dbus-run-session; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup installs it)"
done
[ -x "$portal" ] || skip "xdg-desktop-portal is not installed (scripts/setup installs it)"
[ -x "$backend" ] || skip "xdg-desktop-portal-wlr is not installed (scripts/setup installs it)"
[ -e /usr/share/xdg-desktop-portal/portals/gtk.portal ] ||
  skip "xdg-desktop-portal-gtk is not installed (scripts/setup installs it): the portal offers no screenshot without it"
qt_plugins=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$qt_plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || skip "Qt's Wayland platform (qt6-wayland) is not installed"

shots=${ZB_WAYLAND_SHOTS:-$PWD/wayland_screenshots}
mkdir -p "$shots"

if [ "$(id -u)" -eq 0 ]; then
  user=zbwayland
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" 2>/dev/null ||
      id "$user" >/dev/null 2>&1 || skip "the compositor refuses root and no user \"$user\" can be made"
  fi
  command -v setpriv >/dev/null 2>&1 || skip "setpriv is missing: the session cannot leave root"
  # A checkout inside a folder only root may enter (a fresh mktemp -d) is out of that user's reach.
  setpriv --reuid="$user" --regid="$user" --clear-groups -- test -x "$0" -a -x "$1" 2>/dev/null ||
    skip "user \"$user\" cannot reach $0 or $1: a folder above them is closed to others"
  # The user writes its screenshots into a folder of its own, copied over afterwards.
  out=$(mktemp -d)
  chown "$user:" "$out"
  status=0
  # The test's own settings go along; the session sets the platform itself.
  pass=()
  while IFS= read -r -d '' entry; do
    case "$entry" in
      GTEST_*=* | ZB_*=* | QT_*=* | ASAN_*=* | LSAN_*=* | UBSAN_*=*) [[ "$entry" == ZB_WAYLAND_SHOTS=* || "$entry" == QT_QPA_PLATFORM=* ]] || pass+=("$entry") ;;
    esac
  done < <(env -0)
  setpriv --reuid="$user" --regid="$user" --clear-groups --reset-env -- \
    env PATH="$PATH" LANG="${LANG:-C.UTF-8}" "${pass[@]}" ZB_WAYLAND_SHOTS="$out" "$0" "$@" || status=$?
  cp -r "$out"/. "$shots"/ 2>/dev/null || true
  rm -rf "$out"
  exit $status
fi

fail() {
  echo "run_wayland: $*" >&2
  for log in "$work"/*.log; do echo "--- $log" >&2; tail -n 30 "$log" >&2; done
  exit 1
}
# Waits up to $2 seconds for the command $1 to succeed.
until_ok() {
  local deadline=$((SECONDS + $2))
  until eval "$1" >/dev/null 2>&1; do
    [ $SECONDS -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
pids=()
stop_all() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}

# Inside the private bus (dbus-run-session runs this script again): pipewire, the portal and its backends,
# then the program.
if [ -n "${ZB_WAYLAND_WORK:-}" ]; then
  work=$ZB_WAYLAND_WORK
  trap stop_all EXIT
  # Whether a name is owned on the bus; asking so starts no service.
  owned() { dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner "string:$1"; }
  pipewire >"$work/pipewire.log" 2>&1 &
  pids+=($!)
  until_ok 'ls "$XDG_RUNTIME_DIR"/pipewire-0' 30 || fail "pipewire did not start"
  "$backend" -r -l INFO >"$work/portal-wlr.log" 2>&1 &
  pids+=($!)
  until_ok 'owned org.freedesktop.impl.portal.desktop.wlr' 30 || fail "the portal's wlroots backend did not start"
  /usr/libexec/xdg-desktop-portal-gtk -r >"$work/portal-gtk.log" 2>&1 &
  pids+=($!)
  until_ok 'owned org.freedesktop.impl.portal.desktop.gtk' 30 || fail "the portal's GTK backend did not start"
  until_ok 'owned org.freedesktop.portal.Desktop' 1 || { "$portal" -r -v >"$work/portal.log" 2>&1 & pids+=($!); }
  until_ok 'owned org.freedesktop.portal.Desktop' 30 || fail "the desktop portal did not start"
  dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
    org.freedesktop.DBus.Properties.Get string:org.freedesktop.portal.Screenshot string:version >/dev/null 2>&1 ||
    fail "the desktop portal offers no screenshot"
  status=0
  (cd "$work" && "$@") || status=$?
  [ $status -eq 0 ] || fail "the program ended with $status"
  exit 0
fi

work=$(mktemp -d)
cleanup() {
  stop_all
  if [ -n "${ZB_WAYLAND_KEEP:-}" ]; then echo "run_wayland: logs kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
mkdir "$work/bin" "$work/portals"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export ZB_WAYLAND_REGION=$work/region ZB_WAYLAND_SHOTS=$shots
echo "fail" >"$ZB_WAYLAND_REGION"

# The region chooser the portal runs: the answer the test wrote, as the real one prints a dragged region.
cat >"$work/bin/slurp" <<'CHOOSER'
#!/bin/sh
region=$(cat "$ZB_WAYLAND_REGION" 2>/dev/null)
[ -n "$region" ] && [ "$region" != fail ] || { echo "selection cancelled" >&2; exit 1; }
echo "$region"
CHOOSER
chmod +x "$work/bin/slurp"

# The portal takes its backends from a folder of the session's own: the wlroots one, and the GTK one for
# nothing but Access, without which the portal offers no Screenshot.
cp /usr/share/xdg-desktop-portal/portals/wlr.portal "$work/portals/"
printf '[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\nInterfaces=org.freedesktop.impl.portal.Access;\nUseIn=sway;\n' \
  >"$work/portals/gtk.portal"

cat >"$work/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x800 position 0,0 scale 1 background #283C50 solid_color
default_border none
default_floating_border none
focus_follows_mouse no
CONF

export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
export XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
until_ok 'ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock && ls "$XDG_RUNTIME_DIR"/wayland-?' 60 || fail "the compositor did not start"
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n 1)
# As a path: a test that gives its programs a runtime folder of their own still reaches the display.
WAYLAND_DISPLAY=$(ls "$XDG_RUNTIME_DIR"/wayland-? | head -n 1)
export SWAYSOCK WAYLAND_DISPLAY
until_ok 'swaymsg -t get_outputs' 60 || fail "the compositor does not answer"

# A pointer and a keyboard on the seat for the whole session (the compositor has no devices of its own):
# the tests' clicks and keys come from short-lived devices, whose events reach a client only through the
# pointer and keyboard it made when the seat first had them.
if [ -n "${ZB_VIRTUAL_POINTER:-}" ]; then
  "$ZB_VIRTUAL_POINTER" hold >"$work/pointer.log" 2>&1 &
  pids+=($!)
fi
wtype -s 86400000 >"$work/keyboard.log" 2>&1 &
pids+=($!)
until_ok 'swaymsg -t get_seats | grep -q "\"capabilities\": 3"' 30 || fail "no pointer and keyboard on the seat"

# Everything the bus starts on demand inherits this: the stand-in chooser first on the path, the portal's
# folder, the display.
export PATH="$work/bin:$PATH" XDG_DESKTOP_PORTAL_DIR=$work/portals
export QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1
status=0
ZB_WAYLAND_WORK=$work dbus-run-session -- "$0" "$@" || status=$?
exit $status

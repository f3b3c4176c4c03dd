#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own: run_x11.sh PROGRAM [ARGS...]
# Each session takes a display number under a lock of its own, held while it runs, so that sessions
# started at the same time never race for one: they run in parallel. A server left to find a free number
# itself (-displayfd alone) writes no lock file, and while it tries the numbers in use it unlinks their
# socket files under /tmp/.X11-unix: the programs of a session already running there then could not
# connect. The program runs inside a network namespace of its own where the machine allows one, so that
# nothing the test starts can reach the network; the server stays outside it. Inside the namespace the
# server's abstract socket is out of reach, so the socket file is the one way in: it must never go.
set -euo pipefail
net=()
if unshare --net true 2>/dev/null; then
  net=(unshare --net)
elif unshare --map-root-user --net true 2>/dev/null; then
  net=(unshare --map-root-user --net)
fi

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The standard keymap makes Ctrl+Alt+F1..F12 switch consoles, which the server consumes before any grab
# sees the key; the display gets a keymap with plain function keys, as "srvrkeys:none" would give.
cp -r /usr/share/X11/xkb "$work/"
sed -i 's/srvr_ctrl(fkey2vt)/srvr_ctrl(no_srvr_keys)/' "$work/xkb/symbols/pc"

# Access by cookie, as xvfb-run gives it.
export XAUTHORITY=$work/Xauthority
xauth -q -f "$XAUTHORITY" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
# A display number nobody uses: its lock (held on descriptor 9 until this script ends) is ours, and no
# server's socket or lock file stands for it.
locks=/tmp/.zorbix-x11-locks
mkdir -p "$locks" && chmod 1777 "$locks" 2>/dev/null || true
number=
for n in $(seq 20 400); do
  exec 9>>"$locks/$n" || continue
  if flock -n 9; then
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      number=$n
      break
    fi
    flock -u 9
  fi
  exec 9>&-
done
if [ -z "$number" ]; then
  echo "run_x11: no free display number" >&2
  exit 1
fi
# ZB_X11_SCREEN gives another screen size (the sessions at a device pixel ratio of 2 want twice the pixels).
# With its number given, the server tries no other; -displayfd says when it is ready. Without -noreset
# the server resets whenever its last client leaves, and a program connecting in that moment (a session
# starting the editor again once everything else has quit) is dropped: "could not connect to display".
Xvfb ":$number" -displayfd 3 -noreset -auth "$XAUTHORITY" -screen 0 "${ZB_X11_SCREEN:-1280x800x24}" -nolisten tcp \
  -xkbdir "$work/xkb" 3>"$work/display" 2>"$work/server.log" 9>&- &
server=$!
deadline=$((SECONDS + 60))
until [ -s "$work/display" ] && grep -q . "$work/display"; do
  if ! kill -0 "$server" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
    echo "run_x11: the virtual display did not start" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
display=:$(tr -d ' \n' <"$work/display")
# The cookie was written for :0 before the number was known; it holds for the display the server chose.
cookie=$(xauth -f "$XAUTHORITY" list :0 | awk '{print $3}')
xauth -q -f "$XAUTHORITY" remove :0
xauth -q -f "$XAUTHORITY" add "$display" . "$cookie"
export DISPLAY=$display
# A runtime folder of its own: sessions side by side never reach each other's single-instance channel.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
status=0
"${net[@]}" "$@" || status=$?
if [ $status -ne 0 ]; then
  # What the display looked like when the program failed: a server gone or a socket gone tell apart.
  if kill -0 "$server" 2>/dev/null; then echo "run_x11: the server of $display still runs" >&2
  else echo "run_x11: the server of $display has ended" >&2; fi
  [ -S "/tmp/.X11-unix/X$number" ] || echo "run_x11: the socket /tmp/.X11-unix/X$number is gone" >&2
  if [ -s "$work/server.log" ]; then echo "--- server log" >&2; tail -n 40 "$work/server.log" >&2; fi
fi
exit $status

#!/usr/bin/env bash
# Runs a test program on a virtual X display: run_x11.sh PROGRAM [ARGS...]
# Inside a network namespace of its own where the machine allows one, so that nothing the test starts can
# reach the network.
set -euo pipefail
net=()
if unshare --net true 2>/dev/null; then
  net=(unshare --net)
elif unshare --map-root-user --net true 2>/dev/null; then
  net=(unshare --map-root-user --net)
fi
# The standard keymap makes Ctrl+Alt+F1..F12 switch consoles, which the server consumes before any grab
# sees the key; the display gets a keymap with plain function keys, as "srvrkeys:none" would give.
xkb=$(mktemp -d)
trap 'rm -rf "$xkb"' EXIT
cp -r /usr/share/X11/xkb "$xkb/"
sed -i 's/srvr_ctrl(fkey2vt)/srvr_ctrl(no_srvr_keys)/' "$xkb/xkb/symbols/pc"
status=0
# ZB_X11_SCREEN gives another screen size (the sessions at a device pixel ratio of 2 want twice the pixels).
screen=${ZB_X11_SCREEN:-1280x800x24}
"${net[@]}" xvfb-run -a -s "-screen 0 $screen -nolisten tcp -xkbdir $xkb/xkb" "$@" || status=$?
exit $status

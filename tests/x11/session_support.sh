# What the X11 session scripts share; sourced, not run.

# The id of the visible window whose title matches $1 (an extended regular expression), waiting up to $2
# seconds; fails when none shows.
window() {
  local deadline=$((SECONDS + $2)) id
  while [ $SECONDS -lt "$deadline" ]; do
    id=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.2
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end; fails when it still runs.
ended() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null && [ $SECONDS -lt "$deadline" ]; do sleep 0.2; done
  ! kill -0 "$1" 2>/dev/null
}

# A home of its own under $1: settings, the single-instance channel and the temporary files stay in there.
own_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_RUNTIME_DIR=$1/runtime XDG_DATA_HOME=$1/data
  export QT_QPA_PLATFORM=xcb
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

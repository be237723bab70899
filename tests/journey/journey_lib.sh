# Shared set-up of the journeys under Xvfb: a free display with a window manager, a fresh
# working folder, and starting the program as a user would, closing the start-up logo with a
# real key, focusing windows, and waiting for the program to end. Source it with "$binary" "$out"
# set; it leaves $work, $app_pid and $win.
title="Quotara - download automatically, and chart your stocks..."
work=$(mktemp -d)
mkdir -p "$out"

# Xvfb picks a free display itself and says which, so journeys may run side by side.
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb_pid=$!
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "no X display"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5
unset QT_QPA_PLATFORM

# The id of the first window whose name is exactly $1, waiting up to ten seconds; empty if none.
window_named() {
  local name
  name=$(sed 's/[][\\.*^$()+?{}|]/\\&/g' <<<"$1")
  for _ in $(seq 100); do
    local id
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
}

# The id of the window named exactly $1, as window_named finds it; without one, says
# "FAIL: $2" and fails, which ends a journey (they run with set -e).
need_window() {
  local id
  id=$(window_named "$1")
  [ -n "$id" ] || { echo "FAIL: $2" >&2; return 1; }
  echo "$id"
}

# Gives the window with the id $1 the keyboard focus.
focus_window() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
}

# Types keys into the window with the id $1 after giving it the focus.
keys_to() {
  local id=$1
  shift
  focus_window "$id"
  xdotool key --clearmodifiers "$@"
}

# Waits up to $1 tenths of a second for the program ($app_pid) to end. When it has, sets rc to
# its exit code, forgets app_pid and returns 0; otherwise rc is 99 and it returns 1.
ended_within() {
  rc=99
  for _ in $(seq "$(($1 * 2))"); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      rc=0; wait "$app_pid" || rc=$?
      app_pid=""
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Starts the program in $work; with the logo shown (a first start), closes it with Enter.
start_program() {
  (cd "$work" && exec "$binary" "$@") >>"$out/program.log" 2>&1 &
  app_pid=$!
  if [ -z "${no_logo:-}" ]; then
    local logo
    logo=$(need_window "Product Information" "no start-up logo")
    keys_to "$logo" Return
  fi
  win=$(need_window "$title" "no window titled \"$title\"")
}

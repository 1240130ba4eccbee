# Helpers for driving the real program under Xvfb with xdotool. Source after
# setting pid to the program's process id.

# The program's visible top-level windows.
visible_windows() {
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null
}

# The window's first window type: SPLASH, DIALOG, NORMAL ...
window_type() {
  xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/.*= _NET_WM_WINDOW_TYPE_\([A-Z]*\).*/\1/p'
}

# The first visible dialog (message box, question), or nothing.
find_dialog() {
  local w
  for w in $(visible_windows); do
    if [ "$(window_type "$w")" = DIALOG ]; then
      echo "$w"
      return
    fi
  done
}

# Gives the window the keyboard and presses the keys (there is no window
# manager to do the focusing).
press_in() {
  local w="$1"
  shift
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key --clearmodifiers "$@"
}

# Waits up to $1 tenths of a second for a dialog; prints it.
wait_for_dialog() {
  local d
  for _ in $(seq 1 "$1"); do
    d=$(find_dialog)
    if [ -n "$d" ]; then
      echo "$d"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to $1 tenths of a second until no dialog is open.
wait_until_no_dialog() {
  for _ in $(seq 1 "$1"); do
    [ -z "$(find_dialog)" ] && return 0
    sleep 0.1
  done
  return 1
}

alive() {
  kill -0 "$pid" 2>/dev/null
}

# Whether the X server of $DISPLAY still answers, with its lock and socket:
# said where the program could not start, so that a server gone under the
# test is told from a program that failed.
x_server_state() {
  local n="${DISPLAY#:}"
  n="${n%%.*}"
  if xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; then
    echo "the X server on $DISPLAY answers"
  else
    echo "the X server on $DISPLAY does not answer"
  fi
  ls -l "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n" 2>&1
  [ -f "/tmp/.X$n-lock" ] && echo "its lock names process $(tr -d ' ' < "/tmp/.X$n-lock"): $(ps -o pid=,stat=,etime=,args= -p "$(tr -d ' ' < "/tmp/.X$n-lock")" 2>/dev/null || echo gone)"
  return 0
}

# Waits up to 10 s for the program to end by itself; fails (with the
# caller's fail) with $1 when it runs on, and when its exit code is not 0.
wait_for_clean_end() {
  for _ in $(seq 1 100); do
    alive || break
    sleep 0.1
  done
  alive && fail "$1"
  wait "$pid"
  local code=$?
  pid=""
  [ "$code" = 0 ] || fail "exit code $code"
}

# Empty folders of the run's own (home, set as $home, with the
# configuration and data folders in it), and no MIDI service: JACK is asked
# for and no JACK server of that name runs.
use_own_folders_without_midi() {
  home=$(mktemp -d)
  export HOME="$home"
  export XDG_CONFIG_HOME="$home/config"
  export XDG_DATA_HOME="$home/data"
  export RODEV_MIDI_API=jack
  export JACK_DEFAULT_SERVER="rodev-no-server-$$"
}

# Waits for the program's main window titled "Rodev", answering with Return
# every message box that start-up shows (on the first start on a display
# without a compositing manager the splash says "Couldn't make window
# transparent", later starts only log it; without a MIDI service the port
# layer says so). Sets main_window, and splash_seen to 1 when the splash
# showed first.
wait_for_main_window() {
  main_window=""
  splash_seen=0
  local w
  for _ in $(seq 1 200); do
    alive || {
      echo "the program ended before its window showed; $(x_server_state)" >&2
      return 1
    }
    for w in $(visible_windows); do
      case "$(window_type "$w")" in
        SPLASH) splash_seen=1 ;;
        DIALOG) press_in "$w" Return ;;
        NORMAL)
          if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Rodev ]; then
            main_window="$w"
          fi
          ;;
      esac
    done
    [ -n "$main_window" ] && return 0
    sleep 0.05
  done
  return 1
}

# Starts the openbox window manager and waits up to 10 s until it runs;
# appends its process id to the caller's array helpers. Fails when it does
# not run.
start_openbox() {
  local log
  log=$(mktemp)
  openbox --sm-disable >/dev/null 2>"$log" &
  local ob=$!
  helpers+=($ob)
  # On a machine busy on every core openbox can take well over ten seconds
  # to read its configuration and take the screen: wait for it while it runs.
  for _ in $(seq 1 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
      rm -f "$log"
      return 0
    fi
    kill -0 "$ob" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$ob" 2>/dev/null && echo "openbox runs but has not taken the screen after 60 s" || echo "openbox ended:"
  cat "$log"
  rm -f "$log"
  return 1
}

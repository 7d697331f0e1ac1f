#!/usr/bin/env bash
# desktop_playtest.sh: the desktop game for a playtest, as a player meets it: knotwerry
# in its window under a window manager (metacity) on a private X server, kept running
# between commands. A player sends one command at a time and looks at screenshots.
#
#   desktop_playtest.sh start            start the game; prints "ready"
#   desktop_playtest.sh press X Y [B]    press and release mouse button B (1, the left,
#                                        unless told) at pixel (X, Y) of the picture,
#                                        counted from its top-left corner
#   desktop_playtest.sh key NAME         press and release a key: Insert, Delete, Escape,
#                                        or any other key name X knows (a, Return, ...)
#   desktop_playtest.sh shot FILE.png    save the whole screen: the window, its title bar
#                                        and title, and the picture (1024 x 1080 pixels;
#                                        the picture's top-left lies below the title bar)
#   desktop_playtest.sh zoom FILE.png X Y W H N
#                                        a magnifier: the picture's W x H pixels from
#                                        (X, Y), each shown as an N x N square
#   desktop_playtest.sh restart          end the game and start it afresh (the puzzle as
#                                        it starts)
#   desktop_playtest.sh stop             end it all
#
# It needs Xvfb, metacity, xdotool and ImageMagick, and installs what is missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
dir=${KNOTWERRY_PLAYTEST_DIR:-/tmp/knotwerry-desktop-playtest}
program=${KNOTWERRY:-$top/build/knotwerry}
display=:77
export DISPLAY=$display

window() { xdotool search --class Knotwerry 2>/dev/null | head -1 || true; }

# The picture's pixels, read from the screen as it shows: the window's own contents can
# lag behind what the window manager shows.
grab_picture() {
  local x y
  x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
  import -window root "$dir/screen.png" &&
    convert "$dir/screen.png" -crop "800x800+$x+$y" +repage "$2"
}

launch_game() {
  LIBGL_ALWAYS_SOFTWARE=1 setsid "$program" >"$dir/game.log" 2>&1 &
  echo $! >"$dir/game.pid"
  # Until the first frame is drawn: the picture's last row is always the clear colour.
  for _ in $(seq 400); do
    id=$(window)
    if [[ -n $id ]] && grab_picture "$id" "$dir/window.png" 2>/dev/null &&
       [[ $(convert "$dir/window.png" -format '%[pixel:p{400,799}]' info: 2>/dev/null) == srgb\(255,0,0\) ]]; then
      return 0
    fi
    sleep 0.05
  done
  echo "the game's window showed no picture" >&2
  exit 1
}

end_game() {
  [[ -f $dir/game.pid ]] && kill "$(cat "$dir/game.pid")" 2>/dev/null || true
  rm -f "$dir/game.pid"
}

case ${1-} in
  start)
    "$top/setup/packages.sh" playtest >/dev/null
    mkdir -p "$dir"
    Xvfb "$display" -screen 0 1024x1080x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    metacity --sm-disable >"$dir/metacity.log" 2>&1 &
    echo $! >"$dir/metacity.pid"
    sleep 0.5
    launch_game
    echo ready ;;
  press)
    id=$(window)
    xdotool mousemove --sync --window "$id" "$2" "$3" click "${4:-1}"
    echo ok ;;
  key)
    id=$(window)
    xdotool mousemove --window "$id" 400 400 key "$2"
    echo ok ;;
  shot)
    import -window root "$2"
    echo ok ;;
  zoom)
    file=$2 x=$3 y=$4 w=$5 h=$6 n=$7
    id=$(window)
    grab_picture "$id" "$dir/window.png"
    convert "$dir/window.png" -crop "${w}x${h}+${x}+${y}" +repage -scale "$((n * 100))%" "$file"
    echo ok ;;
  restart)
    end_game
    launch_game
    echo ready ;;
  stop)
    end_game
    for p in metacity xvfb; do
      [[ -f $dir/$p.pid ]] && kill "$(cat "$dir/$p.pid")" 2>/dev/null || true
      rm -f "$dir/$p.pid"
    done
    echo ok ;;
  *)
    sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'
    exit 2 ;;
esac

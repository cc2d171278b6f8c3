#!/bin/sh
# Runs a test program on a virtual X display beside a window manager, so that
# windows get real frames and title bars. PARVANE_SCREEN gives the screen's
# size and depth (default 1280x900x24).
exec xvfb-run -a -s "-screen 0 ${PARVANE_SCREEN:-1280x900x24}" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 2
  QT_QPA_PLATFORM=xcb "$@"
  status=$?
  kill $wm 2>/dev/null
  exit $status' sh "$@"

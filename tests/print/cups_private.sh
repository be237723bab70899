#!/usr/bin/env bash
# A private CUPS scheduler for the printing tests, wholly inside DIR: its own configuration,
# state, spool, cache, logs and a local socket (DIR/cups.sock). It never reads or changes the
# machine's own CUPS set-up and does not need root.
#
#   cups_private.sh start DIR   start cupsd on DIR/cups.sock and wait until it answers
#   cups_private.sh stop DIR    stop that cupsd (only the one whose pid file is in DIR)
#   cups_private.sh env DIR     print the environment a client needs (CUPS_SERVER=...)
#
# Clients reach it with CUPS_SERVER=DIR/cups.sock and CUPS_SERVERROOT=DIR/etc (so no
# client.conf or lpoptions of the machine apply). Queues are then added with lpadmin.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop|env DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2

client_env() {
  export CUPS_SERVER="$dir/cups.sock"
  export CUPS_SERVERROOT="$dir/etc"
}

start() {
  if ! command -v cupsd >/dev/null 2>&1 && [ ! -x /usr/sbin/cupsd ]; then
    echo "cupsd is not installed" >&2
    exit 3
  fi
  local cupsd
  cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  mkdir -p "$dir/etc/ppd" "$dir/etc/ssl" "$dir/spool/tmp" "$dir/cache" "$dir/log" "$dir/run" \
    "$dir/out"
  # Filters run as the scheduler's user; when that is root they run as lp, which must reach
  # the spool and write the output folder.
  chmod 0755 "$dir" "$dir/etc"
  chmod 0777 "$dir/out"
  local user group
  if [ "$(id -u)" -eq 0 ]; then
    user=lp
    group=lp
  else
    user=$(id -un)
    group=$(id -gn)
  fi
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/run
ServerKeychain $dir/etc/ssl
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/run/printcap
FileDevice Yes
User $user
Group $group
SystemGroup $(id -gn)
CONF
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
MaxJobs 100
PreserveJobHistory Yes
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  "$cupsd" -t -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/check" 2>&1 || {
    cat "$dir/log/check" >&2
    exit 1
  }
  "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    >>"$dir/log/stdout" 2>&1 </dev/null &
  echo $! >"$dir/cupsd.pid"
  client_env
  # Wait until the scheduler answers (lpstat -r reports it), bounded.
  for _ in $(seq 1 100); do
    if lpstat -r 2>/dev/null | grep -q "is running"; then
      return 0
    fi
    if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
      echo "cupsd ended at start:" >&2
      cat "$dir/log/error_log" "$dir/log/stdout" >&2 2>/dev/null || true
      exit 1
    fi
    sleep 0.1
  done
  echo "cupsd did not answer on $dir/cups.sock" >&2
  exit 1
}

stop() {
  [ -f "$dir/cupsd.pid" ] || return 0
  local pid
  pid=$(cat "$dir/cupsd.pid")
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/cupsd.pid"
}

case $action in
start) start ;;
stop) stop ;;
env)
  dir=$(cd "$dir" && pwd)
  echo "CUPS_SERVER=$dir/cups.sock"
  echo "CUPS_SERVERROOT=$dir/etc"
  ;;
*) usage ;;
esac

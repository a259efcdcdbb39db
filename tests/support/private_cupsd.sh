# Sourced by the printing tests and benchmarks: start_private_cupsd DIR starts a CUPS
# scheduler of its own (configuration, socket, spool and logs under DIR), sets cupsd_pid
# for the caller to stop it by, and exports CUPS_SERVER so that clients (lpadmin, lpstat,
# Qt) reach it. DIR must exist; fail() must be defined by the caller. DIR/out is made
# writable by the scheduler's user, for queues whose device is a file there.
start_private_cupsd() {
  local dir=$1 user group
  # The scheduler drops to an unprivileged user for its jobs; run as root it must be lp
  # (cupsd refuses "User root"), otherwise it runs as whoever runs the test.
  if [ "$(id -u)" -eq 0 ]; then
    user=lp group=lp
  else
    user=$(id -un) group=$(id -gn)
  fi
  mkdir -p "$dir"/{spool,cache,state,tmp,log,out}

  cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$dir/cups-files.conf" <<EOF
FileDevice Yes
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User $user
Group $group
SystemGroup root
EOF
  chmod 0755 "$dir"
  chown -R "$user:$group" "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log" "$dir/out" 2>/dev/null || true

  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
  cupsd_pid=$!

  export CUPS_SERVER="$dir/cups.sock"
  # lpstat -r ends with status 0 whether or not the scheduler runs: its words tell.
  for _ in $(seq 1 100); do
    [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ] && break
    kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd did not start: $(cat "$dir/log/error_log" 2>/dev/null)"
    sleep 0.1
  done
  [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ] || fail "cupsd does not answer on $CUPS_SERVER"
}

# add_private_queue NAME ARGS...: lpadmin -p NAME -E ARGS..., tried again while the fresh
# scheduler is not ready for it yet; its message when it keeps failing.
add_private_queue() {
  local name=$1 error
  shift
  for _ in $(seq 1 50); do
    if error=$(lpadmin -p "$name" -E "$@" 2>&1); then return 0; fi
    sleep 0.1
  done
  fail "lpadmin cannot add the queue $name: $error"
}

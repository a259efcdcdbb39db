#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet. Idempotent:
# does nothing when all are present; otherwise runs apt-get update once, then installs
# (as root, or through sudo).
# While another program holds the package manager's locks (an apt-get in another terminal,
# unattended-upgrades) it waits, saying so, for at most KARTOLIN_APT_LOCK_WAIT seconds
# (default 300), then gives up with a message.
set -euo pipefail

missing=()
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

limit=${KARTOLIN_APT_LOCK_WAIT:-300}
[[ $limit =~ ^[0-9]+$ ]] || { echo "apt-install.sh: KARTOLIN_APT_LOCK_WAIT must be a number of seconds, not '$limit'" >&2; exit 2; }
deadline=$((SECONDS + limit))

apt_get_command=(env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get)
if [ "$(id -u)" -ne 0 ]; then
  apt_get_command=(sudo "${apt_get_command[@]}")
fi
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# Runs apt-get with the arguments until it no longer fails for a lock that another program
# holds, or the time is up. apt-get waits for the dpkg lock itself (DPkg::Lock::Timeout), but
# not for the lock of the package lists (apt-get update) nor that of the download cache;
# those failures come before apt-get changes anything, so it is simply started again.
apt_get() {
  local waiting="" left held holder
  while true; do
    left=$((deadline - SECONDS))
    [ "$left" -gt 0 ] || left=0
    if "${apt_get_command[@]}" -o "DPkg::Lock::Timeout=$left" "$@" 2> "$errors"; then
      cat "$errors" >&2
      return 0
    fi
    held=$(sed -n -E \
             -e 's/.*Could not get lock ([^ ]+)\. It is held by (.*)$/\1|\2/p' \
             -e 's/.*Could not get lock ([^ ]+) - open \(11: Resource temporarily unavailable\)$/\1|/p' \
             -e 's/.*Unable to acquire the dpkg frontend lock \(([^)]+)\).*/\1|/p' \
             "$errors" | head -n 1)
    if [ -z "$held" ]; then
      cat "$errors" >&2
      return 1
    fi
    holder=${held#*|}
    held="lock ${held%%|*}${holder:+, held by ${holder%.}}"
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "apt-install.sh: gave up after waiting $limit s ($held)." >&2
      echo "apt-install.sh: run the command again when that program has finished." >&2
      return 1
    fi
    if [ -z "$waiting" ]; then
      echo "apt-install.sh: another program is using the package manager ($held); waiting for it, at most $limit s..." >&2
      waiting=yes
    fi
    sleep 1
  done
}

echo "Installing: ${missing[*]}"
apt_get update
apt_get install -y "${missing[@]}"

# shellcheck shell=bash
# Slots of the end-to-end scenarios (sourced by tests/e2e/scenario.sh, not run).
#
# A scenario runs in one of TUNRA_E2E_SLOTS slots (default 2), so two scenarios run at
# once without sharing anything they change. A slot is a folder SLOTS/slot-N with
#   prefix/    its own copy of the graphical Wine prefix, with one warm Wine server
#   ui/win32/  its own copy of the program folder (tunra.exe and the stand-ins beside
#              it), since the client writes its working files there; named as in the
#              build tree, since the expected journals name the folder
#   netns.pid  a holder process of the slot's network namespace: the client always
#              connects to port 80 of "localhost", so each slot has a loopback of its own
#              (Wine's sockets are made by its server, which lives in that namespace too)
# and a lock that the scenario holds while it runs. Without network namespaces (not
# root) there is one slot, in the machine's own network.

# tunra_slots_netns_usable: 0 when this user can make a network namespace.
tunra_slots_netns_usable() {
  [[ $(id -u) -eq 0 ]] && unshare --net true 2>/dev/null
}

# tunra_slot_acquire SLOTS_DIR: waits for a free slot, takes it for the life of the
# calling shell and prints its number. The lock is held by a small watcher of the caller
# (flock on the slot's lock file), not by a descriptor of the caller: every program the
# scenario starts, the persistent Wine server among them, would otherwise inherit it.
tunra_slot_acquire() {
  local dir=$1 count n owner=$$ ready
  count=${TUNRA_E2E_SLOTS:-2}
  tunra_slots_netns_usable || count=1
  mkdir -p "$dir"
  ready=$(mktemp)
  for ((;;)); do
    for ((n = 1; n <= count; n++)); do
      : >"$ready"
      # The watcher ends when the scenario's shell ends, however it ends.
      flock -n "$dir/slot-$n.lock" bash -c \
        'echo taken >"$2"; while kill -0 "$1" 2>/dev/null; do sleep 0.5; done' _ "$owner" "$ready" \
        </dev/null >/dev/null 2>&1 &
      local watcher=$!
      # flock -n answers at once: taken (the file says so) or busy (the watcher ends).
      while kill -0 "$watcher" 2>/dev/null && [[ ! -s $ready ]]; do sleep 0.05; done
      if [[ -s $ready ]]; then
        rm -f "$ready"
        echo "$n"
        return 0
      fi
    done
    sleep 0.5  # every slot busy: poll again (the wait is bounded by the test's time-out)
  done
}

# tunra_slot_netns SLOT_DIR: prints the PID of the slot's namespace holder, starting a
# new namespace when there is none. A new namespace ends the slot's old Wine
# server first: it lives in the old namespace, and the sockets it makes would too. The
# holder ends by itself once no scenario has used the slot for 10 minutes.
tunra_slot_netns() {
  local dir=$1 pid i
  pid=$(cat "$dir/netns.pid" 2>/dev/null)
  if [[ -n $pid ]] && grep -qa tunra-slot-holder "/proc/$pid/cmdline" 2>/dev/null; then
    echo "$pid"
    return 0
  fi
  if [[ -d $dir/prefix ]]; then
    WINEPREFIX=$dir/prefix "$TUNRA_WINESERVER" -k 2>/dev/null
    WINEPREFIX=$dir/prefix "$TUNRA_WINESERVER" -w 2>/dev/null
  fi
  touch "$dir/last-use"
  rm -f "$dir/netns.pid"
  # shellcheck disable=SC2016
  # The namespace looks like a machine on a network: loopback, and an Ethernet link
  # with a default route (a veth pair whose other end is in the namespace too, so
  # nothing leaves it), since the client pins its servers to the physical path. The
  # link's hardware address is fixed: the client sends it, and a scenario's runs in
  # two slots must send the same bytes.
  unshare --net -- bash -c 'ip link set lo up && ip link add eth0 address 02:00:c0:00:02:02 type veth peer name eth1 &&
    ip address add 192.0.2.2/24 dev eth0 && ip link set eth1 up && ip link set eth0 up &&
    ip route add default via 192.0.2.1 dev eth0 || exit 1
    echo "$$" >"$1/netns.pid"
    exec -a tunra-slot-holder bash -c "while sleep 10; do [[ -n \$(find \"\$0/last-use\" -mmin -10) ]] || exit 0; done" "$1"' \
    _ "$dir" </dev/null >/dev/null 2>&1 &
  for ((i = 0; i < 100; i++)); do
    pid=$(cat "$dir/netns.pid" 2>/dev/null)
    [[ -n $pid ]] && grep -qa tunra-slot-holder "/proc/$pid/cmdline" 2>/dev/null && { echo "$pid"; return 0; }
    sleep 0.05
  done
  echo "no network namespace for $dir" >&2
  return 1
}

# tunra_slot_prefix BASE_PREFIX SLOT_DIR: the slot's prefix, a copy of BASE_PREFIX
# (created once, with the graphical extras, and no server left running on it).
tunra_slot_prefix() {
  local base=$1 dir=$2
  [[ -f $dir/prefix/.tunra-gui-ready ]] && return 0
  (
    tunra_wine_env "$base"
    tunra_wine_create_gui
  ) || return 1
  (
    flock 9
    rm -rf "$dir/prefix.new"
    cp -a "$base" "$dir/prefix.new" && mv "$dir/prefix.new" "$dir/prefix"
  ) 9>"$base.lock"
}

# tunra_slot_programs PROGRAM_DIR SLOT_DIR: refreshes the slot's copy of the program
# folder (the programs and libraries beside tunra.exe and the driver tools below it).
tunra_slot_programs() {
  local from=$1 to=$2/ui/win32 f
  mkdir -p "$to/32" "$to/64"
  for f in "$from"/*.exe "$from"/*.dll "$from"/32/*.exe "$from"/64/*.exe; do
    [[ -f $f ]] || continue
    cp -p -u "$f" "$to/${f#"$from"/}" || return 1
  done
  echo "$to"
}

# tunra_slot_programs_of_prefix [SNAPSHOT]: the PIDs of the Wine programs of $WINEPREFIX
# (programs inherit the variable from the scenario, Wine's services from the server's
# start) that are not in SNAPSHOT, and with SNAPSHOT not Wine's own services in
# C:\windows\system32 either. One pass over /proc in one process.
tunra_slot_programs_of_prefix() {
  python3 - "$WINEPREFIX" "${1-}" "${1+services aside}" <<'PY'
import os, sys
want = ("WINEPREFIX=" + sys.argv[1]).encode()
keep = set(sys.argv[2].split())
for pid in filter(str.isdigit, os.listdir("/proc")):
    try:
        exe = os.readlink("/proc/%s/exe" % pid)
        if "/wine" not in exe or "/wineserver" in exe or pid in keep:
            continue
        if want not in open("/proc/%s/environ" % pid, "rb").read().split(b"\0"):
            continue
        cmd = open("/proc/%s/cmdline" % pid, "rb").read().lower()
    except OSError:
        continue
    if sys.argv[3] and cmd.startswith(b"c:\\windows\\system32\\"):
        continue
    print(pid)
PY
}

# tunra_slot_snapshot: the Wine programs of the prefix running now.
tunra_slot_snapshot() {
  tunra_slot_programs_of_prefix | tr '\n' ' '
}

# tunra_slot_sweep SNAPSHOT: ends every Wine program of the prefix that was not running
# at SNAPSHOT, but Wine's own services, which stay warm with the server: whatever the
# scenario left running (the OpenVPN stand-in, a registered program, a driver that
# timed out), all of them started in this slot.
tunra_slot_sweep() {
  local pid
  for pid in $(tunra_slot_programs_of_prefix "$1"); do kill -9 "$pid" 2>/dev/null; done
  return 0
}

# tunra_slots_stop SLOTS_DIR: ends every slot's Wine server and namespace holder (the
# end of a test run).
tunra_slots_stop() {
  local dir pid
  for dir in "$1"/slot-*/; do
    [[ -d $dir ]] || continue
    [[ -d $dir/prefix ]] && WINEPREFIX=${dir}prefix "$TUNRA_WINESERVER" -k 2>/dev/null
    pid=$(cat "${dir}netns.pid" 2>/dev/null)
    [[ -n $pid ]] && grep -qa tunra-slot-holder "/proc/$pid/cmdline" 2>/dev/null && kill "$pid" 2>/dev/null
    rm -f "${dir}netns.pid"
  done
  return 0
}

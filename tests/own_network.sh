#!/bin/sh
# Runs a test program in a network of its own: a fresh loopback that no other process shares, so
# suites running side by side never meet on an address or a port (the local services' ports and
# the LAN scan's sweep of 127.0.0.x are fixed). As root that is a new network namespace; as
# another user, a network namespace in a user namespace of its own, where the system allows one.
# Where neither can be made, the program runs on the machine's own loopback, and a test that
# listens on or sweeps those fixed ports (KIOSK_FIXED_PORTS set) first takes a lock that every
# run on the machine shares, so no such test of another run is beside it.
#   own_network.sh program [argument...]
#   own_network.sh --check     succeeds where a network of its own can be made
namespaces=""
if command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1; then
  for option in -n -rn; do
    if unshare "$option" true 2>/dev/null; then
      namespaces=$option
      break
    fi
  done
fi
if [ "$1" = "--check" ]; then
  [ -n "$namespaces" ]
  exit
fi
if [ -n "$namespaces" ]; then
  exec unshare "$namespaces" sh -c 'ip link set lo up && exec "$@"' own_network "$@"
fi
if [ -n "${KIOSK_FIXED_PORTS:-}" ] && command -v flock >/dev/null 2>&1; then
  exec flock /tmp/kiosk-tests-fixed-ports.lock "$@"
fi
exec "$@"

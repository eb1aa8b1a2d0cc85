#!/bin/sh
# Runs a test program in a network of its own: a fresh loopback that no other process shares, so
# suites running side by side never meet on an address or a port (the local services' ports and
# the LAN scan's sweep of 127.0.0.x are fixed). Where the system allows no new network
# namespace, the program runs on the machine's own network.
if command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 &&
  unshare -n true 2>/dev/null; then
  exec unshare -n sh -c 'ip link set lo up && exec "$@"' own_network "$@"
fi
exec "$@"

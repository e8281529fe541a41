# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window-manager test scripts.

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_until() {
    local tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        if "$@"; then return 0; fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# Sourced by the test scripts: a private XDG_RUNTIME_DIR for the programs under test, and
# the list `cleanups` of commands run, each whatever the others did, when the script
# exits (the first removes that folder; the services add their stops).
# shellcheck shell=bash
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d /tmp/quintavio-runtime.XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
cleanups=("rm -rf '$XDG_RUNTIME_DIR'")
cleanup() { for c in "${cleanups[@]}"; do eval "$c" || true; done; }
trap cleanup EXIT

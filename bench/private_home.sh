# Sourced by the benchmark scripts:
#
#   . "$here/private_home.sh" && private_home "$scratch" || exit 2
#
# points HOME, the XDG base folders and the runtime folder (mode 0700) below
# FOLDER, so that a run neither reads nor writes the settings, logs, e-books
# and caches of the user who runs it, finds no reader the user has open as
# the running instance, and starts from the same empty state each time.
# fontconfig keeps reading the system's caches.
private_home() {
  HOME="$1/home"
  XDG_CONFIG_HOME="$HOME/.config"
  XDG_DATA_HOME="$HOME/.local/share"
  XDG_STATE_HOME="$HOME/.local/state"
  XDG_CACHE_HOME="$HOME/.cache"
  XDG_RUNTIME_DIR="$1/run"
  export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" &&
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

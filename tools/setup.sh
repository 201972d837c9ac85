# Shared set-up for ./run and ./test: installs the Debian packages that are
# missing (as root), or says which command to run (otherwise).
# Usage: . tools/setup.sh; ensure_packages pkg...

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Some packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What the program needs to build and run.
BUILD_PACKAGES=(g++ cmake make pkg-config zlib1g-dev libpng-dev libsdl2-dev
                console-setup-linux)
# What the tests and benchmarks need besides (giflib reads the GIFs the program writes).
TEST_PACKAGES=(libgif-dev libgtest-dev libbenchmark-dev xvfb xdotool imagemagick libcairo2-dev
               time clang-14 libclang-rt-14-dev clang-format-14 valgrind python3 acl attr)
# What tools/package needs to build the Debian package and ./test to check it.
PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils man-db)
# What the browser version needs, to build and to be tested. A Node.js that
# brings its own npm (as some installs do) stays as it is.
WEB_PACKAGES=(emscripten python3 chromium)
command -v npm >/dev/null 2>&1 || WEB_PACKAGES+=(nodejs npm)

# How ./run configures build/; .ci/run starts from the same.
RUN_CONFIGURATION=(-DCMAKE_BUILD_TYPE=Release -DSORGENTI_TESTS=OFF)

jobs() { nproc 2>/dev/null || echo 2; }

# quiet LOG COMMAND...: runs COMMAND with its output in LOG; on failure says
# so and shows the errors (or the end of the log).
quiet() {
  local log=$1; shift
  if "$@" >"$log" 2>&1; then return 0; fi
  echo "---- failed: $* (whole log: $log)"
  if grep -qE 'error|Error' "$log"; then
    grep -E -B2 -A8 'error|Error' "$log" | head -n 150
  else
    tail -n 60 "$log"
  fi
  return 1
}
